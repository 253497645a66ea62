// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmallArt.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <random>

using Encoders::Rgb;

namespace SmallArt {

// ---- digits ----------------------------------------------------------------------------------

namespace {

const Rgb ground{240, 240, 239};
const Rgb segment{4, 2, 4};

// A segment with mitred ends: a hexagon between two end points, pointed at each end.
QPolygonF segmentShape(QPointF from, QPointF to, qreal thickness)
{
    const qreal h = thickness / 2;
    if (from.y() == to.y()) {
        return QPolygonF({from, {from.x() + h, from.y() - h}, {to.x() - h, to.y() - h}, to,
                          {to.x() - h, to.y() + h}, {from.x() + h, from.y() + h}});
    }
    return QPolygonF({from, {from.x() + h, from.y() + h}, {to.x() + h, to.y() - h}, to,
                      {to.x() - h, to.y() - h}, {from.x() - h, from.y() + h}});
}

} // namespace

Indexed digit(int d, int scale)
{
    //  aaa
    // f   b
    //  ggg
    // e   c
    //  ddd
    static const char *const lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    const qreal left = 4.5, right = 21.5, top = 4.5, middle = 20, bottom = 35.5;
    const qreal thickness = 4.4, gap = 0.9;
    auto horizontal = [&](qreal y) {
        return segmentShape({left + gap, y}, {right - gap, y}, thickness);
    };
    auto vertical = [&](qreal x, qreal y0, qreal y1) {
        return segmentShape({x, y0 + gap}, {x, y1 - gap}, thickness);
    };

    QImage canvas(26 * scale, 40 * scale, QImage::Format_RGB32);
    canvas.fill(QColor(ground.r, ground.g, ground.b));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (scale != 1)
        painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(segment.r, segment.g, segment.b));
    for (const char *s = lit[d]; *s; ++s) {
        switch (*s) {
        case 'a': painter.drawPolygon(horizontal(top)); break;
        case 'g': painter.drawPolygon(horizontal(middle)); break;
        case 'd': painter.drawPolygon(horizontal(bottom)); break;
        case 'f': painter.drawPolygon(vertical(left, top, middle)); break;
        case 'b': painter.drawPolygon(vertical(right, top, middle)); break;
        case 'e': painter.drawPolygon(vertical(left, middle, bottom)); break;
        case 'c': painter.drawPolygon(vertical(right, middle, bottom)); break;
        }
    }
    painter.end();

    Indexed out;
    const int shades = 64;
    for (int i = 0; i < shades; ++i) {
        const qreal t = qreal(i) / (shades - 1);
        auto mix = [t](int a, int b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
        out.palette.append({mix(ground.r, segment.r), mix(ground.g, segment.g),
                            mix(ground.b, segment.b)});
    }
    out.image.width = canvas.width();
    out.image.height = canvas.height();
    // The ground is a little uneven, like the face of a cheap display: now and then a pixel a
    // shade darker.
    std::mt19937 random(std::uint32_t(d) * 104729u + 3u);
    std::uniform_int_distribution<int> unevenness(0, 2);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const qreal t = qreal(ground.g - qGreen(canvas.pixel(x, y))) / (ground.g - segment.g);
            long index = std::clamp<long>(std::lround(t * (shades - 1)), 0, shades - 1);
            if (index == 0 && unevenness(random) == 0)
                index = 1;
            out.image.pixels.append(std::uint8_t(index));
        }
    }
    return out;
}

// ---- owl -------------------------------------------------------------------------------------

namespace {

// Median cut: splits the colour box with the widest channel at its median until there are
// `count` boxes, then takes each box's mean.
QVector<Rgb> medianCut(const QVector<Rgb> &colours, int count)
{
    QVector<QVector<Rgb>> boxes = {colours};
    auto spread = [](const QVector<Rgb> &box, int *channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (const Rgb &p : box) {
                const int v = c == 0 ? p.r : c == 1 ? p.g : p.b;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            if (hi - lo > best) {
                best = hi - lo;
                *channel = c;
            }
        }
        return best;
    };
    while (boxes.size() < count) {
        int widest = -1, widestSpread = 0, channel = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            int c = 0;
            const int s = spread(boxes[i], &c);
            if (boxes[i].size() > 1 && s > widestSpread) {
                widest = i;
                widestSpread = s;
                channel = c;
            }
        }
        if (widest < 0)
            break;
        QVector<Rgb> box = boxes[widest];
        std::sort(box.begin(), box.end(), [channel](const Rgb &a, const Rgb &b) {
            return channel == 0 ? a.r < b.r : channel == 1 ? a.g < b.g : a.b < b.b;
        });
        const int half = box.size() / 2;
        boxes[widest] = box.mid(0, half);
        boxes.append(box.mid(half));
    }
    QVector<Rgb> palette;
    for (const auto &box : boxes) {
        long r = 0, g = 0, b = 0;
        for (const Rgb &p : box) {
            r += p.r;
            g += p.g;
            b += p.b;
        }
        const long n = std::max<long>(1, box.size());
        palette.append({std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n)});
    }
    return palette;
}

int nearest(const QVector<Rgb> &palette, Rgb c, int count)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

const QColor outlineBrown(62, 36, 20);
const QColor featherBrown(150, 92, 48);
const QColor darkFeather(112, 66, 34);
const QColor cream(246, 232, 196);
const QColor eyeYellow(252, 204, 36);
const QColor beakOrange(236, 146, 40);

QImage drawOwl(int scale)
{
    // Drawn four times larger than the single picture and scaled down, which smooths every edge.
    const int large = 4;
    QImage big(67 * large, 78 * large, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(large, large);
    QPen line(outlineBrown, 1.3);
    line.setJoinStyle(Qt::RoundJoin);
    p.setPen(line);

    // Feet.
    p.setBrush(beakOrange);
    for (qreal fx : {20.0, 33.0}) {
        QPainterPath foot;
        foot.moveTo(fx - 4, 74);
        foot.cubicTo(fx - 4, 70, fx + 4, 70, fx + 4, 74);
        foot.lineTo(fx + 5, 76.5);
        foot.lineTo(fx - 5, 76.5);
        foot.closeSubpath();
        p.drawPath(foot);
    }

    // Body, with ear tufts.
    QPainterPath body;
    body.moveTo(9, 14);
    body.lineTo(8, 3);
    body.lineTo(17, 9);
    body.cubicTo(23, 7, 31, 7, 37, 9);
    body.lineTo(46, 3);
    body.lineTo(45, 14);
    body.cubicTo(51, 24, 52, 44, 49, 56);
    body.cubicTo(46, 68, 38, 73, 27, 73);
    body.cubicTo(16, 73, 8, 68, 5, 56);
    body.cubicTo(2, 44, 3, 24, 9, 14);
    body.closeSubpath();
    p.setBrush(featherBrown);
    p.drawPath(body);

    // Feather marks on the head and the sides.
    p.setPen(QPen(QColor(92, 54, 28), 1.1, Qt::SolidLine, Qt::RoundCap));
    const QPointF marks[] = {{20, 10.5}, {27, 10}, {34, 10.5}, {8, 40}, {7.5, 47},
                             {46, 38}, {47, 57}, {44, 63}, {10, 66}, {16, 69}, {38, 69}};
    for (const QPointF &m : marks) {
        p.drawLine(m + QPointF(-1.8, -1.2), m);
        p.drawLine(m, m + QPointF(1.8, -1.2));
    }
    p.setPen(line);

    // Belly with a few feather marks.
    p.setBrush(cream);
    p.drawEllipse(QRectF(13, 36, 28, 34));
    p.setPen(QPen(QColor(196, 160, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3 - (row == 2 ? 1 : 0); ++i) {
            const qreal cx = 20 + i * 7 + (row % 2) * 3.5;
            const qreal cy = 46 + row * 7;
            p.drawArc(QRectF(cx - 3, cy - 2, 6, 4), 200 * 16, 140 * 16);
        }
    }
    p.setPen(line);

    // Left wing folded at the side.
    QPainterPath wing;
    wing.moveTo(8, 36);
    wing.cubicTo(1, 44, 2, 58, 9, 64);
    wing.cubicTo(13, 56, 14, 44, 8, 36);
    wing.closeSubpath();
    p.setBrush(darkFeather);
    p.drawPath(wing);

    // Face disc and eyes.
    p.setBrush(cream);
    p.drawEllipse(QRectF(8, 12, 19, 22));
    p.drawEllipse(QRectF(27, 12, 19, 22));
    for (qreal ex : {17.5, 36.5}) {
        p.setBrush(eyeYellow);
        p.drawEllipse(QPointF(ex, 23), 6.5, 6.5);
        p.setBrush(outlineBrown);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(ex + 0.8, 23.5), 3.2, 3.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(ex + 2.0, 21.8), 1.2, 1.2);
        p.setPen(line);
    }
    // Brows.
    p.setPen(QPen(outlineBrown, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 14), QPointF(22, 15.5));
    p.drawLine(QPointF(43, 14), QPointF(32, 15.5));
    p.setPen(line);

    // Beak.
    p.setBrush(beakOrange);
    p.drawPolygon(QPolygonF({{23.5, 28.5}, {30.5, 28.5}, {27, 37.5}}));

    // Right wing raised to the side, ending in a fist with the thumb up.
    QPainterPath arm;
    arm.moveTo(45, 44);
    arm.cubicTo(50, 46, 54, 46, 56, 42);
    arm.lineTo(58, 46);
    arm.cubicTo(56, 52, 50, 54, 45, 52);
    arm.closeSubpath();
    p.setBrush(darkFeather);
    p.drawPath(arm);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(54.5, 22.5, 5.5, 15), 2.7, 2.7);
    p.setBrush(featherBrown);
    p.drawPath(thumb);
    QPainterPath fist;
    fist.addRoundedRect(QRectF(51, 33, 13, 13), 3.5, 3.5);
    p.drawPath(fist);
    // The curled fingers.
    p.setPen(QPen(outlineBrown, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(55, 37.5), QPointF(63, 37.5));
    p.drawLine(QPointF(55, 41), QPointF(63, 41));
    p.end();

    return big.scaled(67 * scale, 78 * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

Owl owl(int scale)
{
    const QImage picture = drawOwl(scale);
    QVector<Rgb> colours;
    QVector<bool> inside;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb px = picture.pixel(x, y);
            const bool opaque = qAlpha(px) >= 128;
            inside.append(opaque);
            if (opaque) // the colour itself, not blended with any ground
                colours.append({std::uint8_t(qRed(px)), std::uint8_t(qGreen(px)),
                                std::uint8_t(qBlue(px))});
        }
    }

    Owl out;
    const int transparent = 255;
    QVector<Rgb> palette = medianCut(colours, 255);
    // Black belongs to the transparent entry alone.
    for (Rgb &c : palette)
        if (c == Rgb{0, 0, 0})
            c = {1, 1, 1};
    const int used = palette.size();
    while (palette.size() < transparent)
        palette.append(palette.first());
    palette.append({0, 0, 0});
    out.indexed.palette = palette;

    out.indexed.image.width = picture.width();
    out.indexed.image.height = picture.height();
    int i = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x, ++i) {
            const QRgb px = picture.pixel(x, y);
            out.indexed.image.pixels.append(
                inside[i] ? std::uint8_t(nearest(palette,
                                                 {std::uint8_t(qRed(px)),
                                                  std::uint8_t(qGreen(px)),
                                                  std::uint8_t(qBlue(px))},
                                                 used))
                          : std::uint8_t(transparent));
        }
    }
    out.overview = medianCut(colours, 32);
    while (out.overview.size() < 32)
        out.overview.append(out.overview.first());
    return out;
}

// ---- icon ------------------------------------------------------------------------------------

namespace {

// The sixteen colours of the classic Windows palette.
const Rgb classic[16] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

QColor classicColour(int i)
{
    return QColor(classic[i].r, classic[i].g, classic[i].b);
}

} // namespace

void paintIcon(QPainter &p, qreal lineWidth)
{
    p.setPen(QPen(classicColour(0), lineWidth));
    // A yellow pie with its upper-right quarter pulled out, in red.
    const QRect pie(1, 4, 26, 26);
    p.setBrush(classicColour(11));
    p.drawPie(pie, 90 * 16, 270 * 16);
    p.setBrush(classicColour(9));
    p.drawPie(pie.translated(4, -3), 0, 90 * 16);
}

Icon icon()
{
    // Drawn without smoothing so that every pixel is one of the sixteen colours.
    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    paintIcon(p);
    p.end();

    Icon out;
    QVector<Rgb> palette(classic, classic + 16);
    out.indexed.palette = palette;
    out.indexed.image.width = 32;
    out.indexed.image.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb px = canvas.pixel(x, y);
            const bool clear = qAlpha(px) < 128;
            out.transparent.append(clear);
            out.indexed.image.pixels.append(
                clear ? 0
                      : std::uint8_t(nearest(palette,
                                             {std::uint8_t(qRed(px)), std::uint8_t(qGreen(px)),
                                              std::uint8_t(qBlue(px))},
                                             16)));
        }
    }
    return out;
}

void paintSmoothIcon(QPainter &p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / qreal(iconSide), size / qreal(iconSide));
    // Without smoothing a line on a whole coordinate fills the pixel after it; half a pixel
    // across, the smoothed line covers the same pixel.
    p.translate(0.5, 0.5);
    // Below the drawing's own size the outline keeps one pixel's width, so that it stays black.
    paintIcon(p, std::max(1.0, qreal(iconSide) / size));
}

QImage smoothIcon(int size)
{
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    paintSmoothIcon(p, size);
    p.end();
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

} // namespace SmallArt
