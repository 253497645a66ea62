// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskSheet.h"

#include "TaskSet.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace {

const QColor ink(22, 22, 24);
const QColor hatchBlue(96, 160, 222);

QFont serif(int pixels)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixels);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const qreal fractionSide = 3.0; // space either side of a fraction
const qreal fractionGap = 3.0;  // between a number and the bar
const qreal barThickness = 1.3;

} // namespace

Typesetter::Typesetter(int textPixels, int fractionPixels)
    : m_text(serif(textPixels)), m_fraction(serif(fractionPixels))
{
}

Typesetter::Line Typesetter::parse(const QString &markup)
{
    Line line;
    int i = 0;
    QString text;
    auto flush = [&] {
        if (!text.isEmpty()) {
            Piece piece;
            piece.text = text;
            line.append(piece);
            text.clear();
        }
    };
    while (i < markup.size()) {
        if (markup[i] == QLatin1Char('{')) {
            const int end = markup.indexOf(QLatin1Char('}'), i);
            const QString inner = markup.mid(i + 1, end - i - 1);
            flush();
            Piece piece;
            if (inner == QLatin1String("box")) {
                piece.kind = Piece::Box;
            } else {
                piece.kind = Piece::Fraction;
                piece.numerator = inner.section(QLatin1Char('/'), 0, 0);
                piece.denominator = inner.section(QLatin1Char('/'), 1, 1);
            }
            line.append(piece);
            i = end + 1;
        } else {
            text.append(markup[i]);
            ++i;
        }
    }
    flush();
    return line;
}

QVector<Typesetter::Line> Typesetter::wrap(const QString &markup, qreal maxWidth) const
{
    const QStringList words = markup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVector<Line> lines;
    QString current;
    for (const QString &word : words) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && width(parse(candidate)) > maxWidth) {
            lines.append(parse(current));
            current = word;
        } else {
            current = candidate;
        }
    }
    if (!current.isEmpty())
        lines.append(parse(current));
    return lines;
}

qreal Typesetter::axis() const
{
    return QFontMetricsF(m_text).xHeight() * 0.55;
}

qreal Typesetter::digitHeight() const
{
    return QFontMetricsF(m_fraction).tightBoundingRect(QStringLiteral("0123456789")).height();
}

qreal Typesetter::pieceWidth(const Piece &piece) const
{
    switch (piece.kind) {
    case Piece::Text:
        return QFontMetricsF(m_text).horizontalAdvance(piece.text);
    case Piece::Fraction: {
        const QFontMetricsF fm(m_fraction);
        const qreal bar = std::max(fm.horizontalAdvance(piece.numerator),
                                   fm.horizontalAdvance(piece.denominator))
                          + 4.0;
        return bar + 2 * fractionSide;
    }
    case Piece::Box:
        return QFontMetricsF(m_text).height() * 1.2 + 8.0;
    }
    return 0;
}

qreal Typesetter::width(const Line &line) const
{
    qreal w = 0;
    for (const Piece &piece : line)
        w += pieceWidth(piece);
    return w;
}

qreal Typesetter::ascent(const Line &line) const
{
    qreal a = QFontMetricsF(m_text).ascent();
    for (const Piece &piece : line) {
        if (piece.kind == Piece::Fraction)
            a = std::max(a, axis() + barThickness / 2 + fractionGap + digitHeight() + 2.0);
        else if (piece.kind == Piece::Box)
            a = std::max(a, axis() + QFontMetricsF(m_text).height() * 0.6 + 1.0);
    }
    return a;
}

qreal Typesetter::descent(const Line &line) const
{
    qreal d = QFontMetricsF(m_text).descent();
    for (const Piece &piece : line) {
        if (piece.kind == Piece::Fraction)
            d = std::max(d, digitHeight() + fractionGap + barThickness / 2 - axis() + 2.0);
        else if (piece.kind == Piece::Box)
            d = std::max(d, QFontMetricsF(m_text).height() * 0.6 - axis() + 1.0);
    }
    return d;
}

qreal Typesetter::draw(QPainter &painter, qreal x, qreal y, const Line &line) const
{
    const qreal start = x;
    painter.setPen(ink);
    for (const Piece &piece : line) {
        const qreal w = pieceWidth(piece);
        switch (piece.kind) {
        case Piece::Text:
            painter.setFont(m_text);
            painter.drawText(QPointF(x, y), piece.text);
            break;
        case Piece::Fraction: {
            const QFontMetricsF fm(m_fraction);
            const qreal barY = y - axis();
            const qreal barLeft = x + fractionSide;
            const qreal barWidth = w - 2 * fractionSide;
            painter.fillRect(QRectF(barLeft, barY - barThickness / 2, barWidth, barThickness),
                             ink);
            painter.setFont(m_fraction);
            const qreal nw = fm.horizontalAdvance(piece.numerator);
            const qreal dw = fm.horizontalAdvance(piece.denominator);
            painter.drawText(QPointF(barLeft + (barWidth - nw) / 2,
                                     barY - barThickness / 2 - fractionGap),
                             piece.numerator);
            painter.drawText(QPointF(barLeft + (barWidth - dw) / 2,
                                     barY + barThickness / 2 + fractionGap + digitHeight()),
                             piece.denominator);
            break;
        }
        case Piece::Box: {
            const qreal side = QFontMetricsF(m_text).height() * 1.2;
            QPen pen(ink, 1.6);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(x + 4, y - axis() - side / 2, side, side));
            painter.setPen(ink);
            break;
        }
        }
        x += w;
    }
    return x - start;
}

namespace TaskSheet {

namespace {

using Layout = TaskSet::Layout;
using Figure = TaskSet::Figure;

// Fills a region with thin light-blue strokes at 45 degrees.
void hatch(QPainter &painter, const QPainterPath &region)
{
    painter.save();
    painter.setClipPath(region);
    painter.fillPath(region, QColor(228, 240, 252));
    painter.setPen(QPen(hatchBlue, 1.4));
    const QRectF box = region.boundingRect();
    const qreal span = box.width() + box.height();
    for (qreal d = -box.height(); d < span; d += 6.0)
        painter.drawLine(QPointF(box.left() + d, box.bottom()),
                         QPointF(box.left() + d + box.height(), box.top()));
    painter.restore();
}

QPainterPath polygonPath(const QVector<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

QSizeF figureSize(Figure figure)
{
    switch (figure) {
    case Figure::Square:
        return {150, 150};
    case Figure::Rectangle:
        return {190, 120};
    case Figure::None:
        break;
    }
    return {0, 0};
}

// The ends of one side of r, counter-clockwise.
std::pair<QPointF, QPointF> ends(TaskSet::Side side, const QRectF &r)
{
    switch (side) {
    case TaskSet::Side::Right:
        return {r.bottomRight(), r.topRight()};
    case TaskSet::Side::Top:
        return {r.topRight(), r.topLeft()};
    case TaskSet::Side::Left:
        return {r.topLeft(), r.bottomLeft()};
    case TaskSet::Side::Bottom:
        return {r.bottomLeft(), r.bottomRight()};
    }
    return {};
}

void drawFigure(QPainter &painter, Figure figure, const std::vector<int> &hatched, const QRectF &r)
{
    QPen outline(ink, 1.8);
    outline.setJoinStyle(Qt::MiterJoin);
    const QPointF c = r.center();
    switch (figure) {
    case Figure::Square: {
        // The rays from the centre to the corners and to the middles of the sides, counter-
        // clockwise from the middle of the right side: eight equal triangles between them.
        const QVector<QPointF> rim = {
            {r.right(), c.y()}, r.topRight(), {c.x(), r.top()}, r.topLeft(),
            {r.left(), c.y()}, r.bottomLeft(), {c.x(), r.bottom()}, r.bottomRight()};
        for (int i : hatched)
            hatch(painter, polygonPath({c, rim[i], rim[(i + 1) % 8]}));
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
        painter.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
        painter.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
        break;
    }
    case Figure::Rectangle:
        for (int i : hatched) {
            const auto [from, to] = ends(TaskSet::Side(i), r);
            hatch(painter, polygonPath({c, from, to}));
        }
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
        break;
    case Figure::None:
        break;
    }
}

// A faint grain on a paper not quite white, as a scanner leaves them.
void scannerGrain(QImage &image, int seed)
{
    std::mt19937 random(std::uint32_t(seed) * 7919u + 17u);
    std::uniform_int_distribution<int> grain(0, 7);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = grain(random);
            const int n = g == 0 ? -2 : g == 1 ? 1 : 0; // mostly still, now and then a speck
            auto shade = [n](int v, int tint) { return std::clamp(v + n - tint, 0, 255); };
            row[x] = qRgb(shade(qRed(row[x]), 2), shade(qGreen(row[x]), 2),
                          shade(qBlue(row[x]), 3));
        }
    }
}

// The blocks of a task's print, measured before they are placed on the sheet: the question, the
// display line, the rows of options.
struct Print
{
    Typesetter print{20, 17};
    Typesetter large{26, 23};
    QSizeF figure;
    qreal textRight = 0;
    qreal textWidth = 0;
    QVector<Typesetter::Line> question;
    qreal questionHeight = 0;
    Typesetter::Line display;
    qreal displayHeight = 0;
    QVector<Typesetter::Line> options;
    QVector<Typesetter::Line> labels;
    QVector<QVector<int>> rows; // each row lists the indices of the options set side by side
    QVector<qreal> rowAscent, rowDescent;
    qreal optionsHeight = 0;
    int gaps = 0; // between the blocks

    qreal content() const { return questionHeight + displayHeight + optionsHeight; }
};

constexpr qreal margin = 28;
constexpr qreal leading = 7;
constexpr qreal rowGap = 6;
// Below this many pixels between the blocks the print looks crowded.
constexpr qreal leastGap = 8;
constexpr qreal leastTopAndBottom = 10;

Print measure(const TaskSet::Task &t)
{
    Print p;
    p.figure = figureSize(t.figure);
    p.textRight = TaskSet::pictureWidth - margin - (p.figure.isEmpty() ? 0 : p.figure.width() + 36);
    p.textWidth = p.textRight - margin;

    p.question = p.print.wrap(TaskSet::printed(t.question), p.textWidth);
    for (const auto &line : p.question)
        p.questionHeight += p.print.height(line) + leading;
    p.questionHeight -= leading;

    p.display = Typesetter::parse(TaskSet::printed(t.display));
    p.displayHeight = t.display.isEmpty() ? 0 : p.large.height(p.display);

    for (int i = 0; i < t.options.size(); ++i) {
        p.options.append(Typesetter::parse(TaskSet::printed(t.options[i])));
        p.labels.append(Typesetter::parse(QString::number(i + 1) + QLatin1Char(')')));
    }
    switch (t.layout) {
    case Layout::TwoColumns:
        p.rows = {{0, 2}, {1, 3}};
        break;
    case Layout::Column:
        for (int i = 0; i < p.options.size(); ++i)
            p.rows.append(QVector<int>{i});
        break;
    case Layout::Row:
        p.rows.append(QVector<int>());
        for (int i = 0; i < p.options.size(); ++i)
            p.rows.last().append(i);
        break;
    }
    for (const auto &row : p.rows) {
        qreal a = 0, d = 0;
        for (int i : row) {
            a = std::max(a, p.print.ascent(p.options[i]));
            d = std::max(d, p.print.descent(p.options[i]));
        }
        p.rowAscent.append(a);
        p.rowDescent.append(d);
        p.optionsHeight += a + d + rowGap;
    }
    p.optionsHeight -= rowGap;
    p.gaps = t.display.isEmpty() ? 1 : 2;
    return p;
}

} // namespace

QSize pictureSize(int task)
{
    return {TaskSet::pictureWidth, TaskSet::task(task).height};
}

int leastHeight(int task)
{
    const Print p = measure(TaskSet::task(task));
    const qreal print = p.content() + 2 * leastTopAndBottom + p.gaps * leastGap;
    return int(std::ceil(std::max(print, p.figure.height() + 2 * leastTopAndBottom)));
}

QImage draw(int number, int scale)
{
    const TaskSet::Task &t = TaskSet::task(number);
    const QSize size = pictureSize(number);
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);

    QPainter painter(&image);
    // Everything below is laid out in the single picture's pixels.
    if (scale != 1)
        painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Measure every block first, then share out the height that is left over.
    const Print p = measure(t);
    const Typesetter &print = p.print;
    const Typesetter &large = p.large;
    const QSizeF &figure = p.figure;
    const qreal textRight = p.textRight;
    const qreal textWidth = p.textWidth;
    const auto &question = p.question;
    const auto &display = p.display;
    const auto &options = p.options;
    const auto &labels = p.labels;
    const auto &rows = p.rows;
    const auto &rowAscent = p.rowAscent;
    const auto &rowDescent = p.rowDescent;

    const int gaps = p.gaps;
    const qreal spare = size.height() - p.content();
    // Top and bottom margins get a fixed share each; the rest opens the gaps between blocks.
    qreal top = std::clamp(spare * 0.22, leastTopAndBottom, 34.0);
    const qreal bottom = std::clamp(spare * 0.22, leastTopAndBottom, 34.0);
    const qreal gap = std::min((spare - top - bottom) / gaps, 44.0);
    // Height still left over spreads the rows of options a little.
    const qreal leftOver = spare - top - bottom - gaps * gap;
    const qreal rowSpread = rows.size() > 1 ? std::clamp(leftOver / rows.size(), 0.0, 12.0) : 0.0;
    // Whatever is still left centres the whole print on the sheet.
    top += std::max(0.0, leftOver - rowSpread * (rows.size() - 1)) / 2;

    qreal y = top;
    for (const auto &line : question) {
        y += print.ascent(line);
        print.draw(painter, margin, y, line);
        y += print.descent(line) + leading;
    }
    y += gap - leading;
    if (!t.display.isEmpty()) {
        const qreal w = large.width(display);
        y += large.ascent(display);
        large.draw(painter, (textRight + margin - w) / 2, y, display);
        y += large.descent(display) + gap;
    }

    const qreal labelGap = 8;
    const qreal indent = margin + 14;
    qreal columnStep = 0;
    if (t.layout == Layout::TwoColumns) {
        for (int i = 0; i < 2; ++i)
            columnStep = std::max(columnStep, print.width(labels[i]) + labelGap
                                                  + print.width(options[i]));
        columnStep = std::max(columnStep + 70, 190.0);
    } else if (t.layout == Layout::Row) {
        columnStep = (textWidth - 14) / options.size();
    }
    for (int r = 0; r < rows.size(); ++r) {
        y += rowAscent[r];
        for (int c = 0; c < rows[r].size(); ++c) {
            const int i = rows[r][c];
            const qreal x = indent + c * columnStep;
            const qreal lw = print.draw(painter, x, y, labels[i]);
            print.draw(painter, x + lw + labelGap, y, options[i]);
        }
        y += rowDescent[r] + rowGap + rowSpread;
    }

    if (!figure.isEmpty()) {
        const QRectF r(size.width() - margin - figure.width(),
                       (size.height() - figure.height()) / 2, figure.width(), figure.height());
        drawFigure(painter, t.figure, t.hatched, r);
    }
    painter.end();

    scannerGrain(image, number);
    return image;
}

} // namespace TaskSheet
