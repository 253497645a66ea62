// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task pictures the program carries, read as a pupil reads them: with OCR (tesseract), apart
// from the code that draws them. Each picture must number its options "1)" to the last in turn,
// and print after each number the option the task set has in that place.
//
// How it reads, and why so: tesseract finds the numbers "1)" ... "4)" on the whole picture,
// enlarged and made black and white (three times, else two or four: at one enlargement or
// another it misses a number or reads one twice). Stacked fractions and lone digits it reads
// badly in place, so each option is cut out on its own (from its number to the next number in
// the row or to the picture's edge, half-way to the rows above and below), enlarged with a
// Lanczos filter, cleared of what its edges cut through, split at a fraction's bar into numerator
// and denominator, and each part read as one line with the Russian model. An option counts as read when two of its readings,
// enlarged 3, 2.5 and 3.5 times, give its text. The double picture is read at the single one's size.

#include "Expected.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString tesseractProgram = QStandardPaths::findExecutable(QStringLiteral("tesseract"));

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// tesseract on one image, its output as text. On one thread: its OpenMP threads wait for each
// other spinning, and on a machine busier than its cores they spin through whole time slices
// (a call of a tenth of a second took 28 to 106 s beside twice the cores of busy loops).
QString tesseract(const QImage &image, const QStringList &options)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(tesseractProgram, QStringList{QStringLiteral("stdin"), QStringLiteral("stdout")} + options);
    process.write(png(image));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One row or column resampled with a Lanczos window of three lobes, which keeps a small glyph's
// strokes sharp where Qt's smooth scaling (bilinear) blurs them into blocks.
void lanczos(const float *source, int sourceLength, int sourceStep, float *target, int targetLength, int targetStep)
{
    const double ratio = double(sourceLength) / targetLength;
    const double support = 3 * std::max(1.0, ratio);
    const auto kernel = [](double x) {
        if (x == 0)
            return 1.0;
        if (std::abs(x) >= 3)
            return 0.0;
        const double px = M_PI * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    };
    for (int i = 0; i < targetLength; ++i) {
        const double centre = (i + 0.5) * ratio;
        double sum = 0;
        double weights = 0;
        for (int j = int(std::floor(centre - support)); j <= int(std::ceil(centre + support)); ++j) {
            if (j < 0 || j >= sourceLength)
                continue;
            const double w = kernel((j + 0.5 - centre) / std::max(1.0, ratio));
            sum += w * source[j * sourceStep];
            weights += w;
        }
        target[i * targetStep] = float(weights != 0 ? sum / weights : 255);
    }
}

// The picture enlarged, black on white.
QImage blackAndWhite(const QImage &grey, qreal scale)
{
    const int width = qRound(grey.width() * scale);
    const int height = qRound(grey.height() * scale);
    std::vector<float> source(size_t(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), source.begin() + qsizetype(y) * grey.width());
    std::vector<float> wide(size_t(width) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        lanczos(&source[size_t(y) * grey.width()], grey.width(), 1, &wide[size_t(y) * width], width, 1);
    std::vector<float> enlarged(size_t(width) * height);
    for (int x = 0; x < width; ++x)
        lanczos(&wide[x], grey.height(), width, &enlarged[x], height, width);
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = enlarged[size_t(y) * width + x] < 128 ? 0 : 255;
    }
    return image;
}

QImage padded(const QImage &image)
{
    const int margin = 20;
    QImage result(image.width() + 2 * margin, image.height() + 2 * margin, QImage::Format_Grayscale8);
    result.fill(255);
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), image.width(), result.scanLine(y + margin) + margin);
    return result;
}

// The bounds of each group of touching black pixels; those that touch the edge, or begin within
// margin of the left edge, belong to a neighbour and are cleared away.
QList<QRect> inkBlotsClearingTheEdge(QImage &image, int margin)
{
    QList<QRect> blots;
    QImage seen(image.size(), QImage::Format_Grayscale8);
    seen.fill(0);
    const QRect area = image.rect();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.constScanLine(y)[x] != 0 || seen.constScanLine(y)[x])
                continue;
            QList<QPoint> blot{QPoint(x, y)};
            seen.scanLine(y)[x] = 1;
            QRect bounds(x, y, 1, 1);
            for (int i = 0; i < blot.size(); ++i) {
                const QPoint p = blot[i];
                bounds |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (area.contains(q) && image.constScanLine(q.y())[q.x()] == 0 && !seen.constScanLine(q.y())[q.x()]) {
                            seen.scanLine(q.y())[q.x()] = 1;
                            blot.append(q);
                        }
                    }
                }
            }
            if (bounds.left() <= margin || bounds.top() == 0 || bounds.right() == area.right() || bounds.bottom() == area.bottom()) {
                for (const QPoint p : blot)
                    image.scanLine(p.y())[p.x()] = 255;
            } else {
                blots.append(bounds);
            }
        }
    }
    return blots;
}

// What tesseract reads in a cut-out option, a stacked fraction as numerator/denominator, with
// only letters, digits, signs and single spaces kept.
QString readOption(const QImage &option, qreal scale)
{
    QImage image = blackAndWhite(option, scale);
    // The option begins well after its number, whose closing parenthesis the cut may graze.
    const QList<QRect> blots = inkBlotsClearingTheEdge(image, qRound(3 * scale));
    const auto line = [](const QImage &part) {
        QString text = tesseract(padded(part), {QStringLiteral("-l"), QStringLiteral("rus"), QStringLiteral("--psm"), QStringLiteral("7")})
                           .simplified();
        // tesseract reads a lone "=" as a dash.
        if (text == QStringLiteral("—") || text == QStringLiteral("–") || text == QStringLiteral("-"))
            return QStringLiteral("=");
        return text.remove(QRegularExpression(QStringLiteral("[^\\w<>=/ ]"), QRegularExpression::UseUnicodePropertiesOption)).simplified();
    };
    // A fraction's bar: a thin, wide blot with others above and below it.
    for (const QRect &bar : blots) {
        if (bar.width() < 9 * scale || bar.height() > 2.5 * scale)
            continue;
        const auto over = [&](const QRect &r) { return r.right() >= bar.left() && r.left() <= bar.right(); };
        const bool above = std::any_of(blots.begin(), blots.end(), [&](const QRect &r) { return over(r) && r.bottom() < bar.top(); });
        const bool below = std::any_of(blots.begin(), blots.end(), [&](const QRect &r) { return over(r) && r.top() > bar.bottom(); });
        if (above && below) {
            return line(image.copy(0, 0, image.width(), bar.top())) + QLatin1Char('/')
                + line(image.copy(0, bar.bottom() + 1, image.width(), image.height() - bar.bottom() - 1));
        }
    }
    return line(image);
}

struct Number
{
    int number;
    QRectF box; // in the picture's pixels
};

// The option numbers "1)" to "4)" tesseract finds on the whole picture enlarged, in the order it
// reads them.
QList<Number> optionNumbers(const QImage &grey, qreal scale)
{
    const QString table = tesseract(blackAndWhite(grey, scale), {QStringLiteral("-l"), QStringLiteral("eng"), QStringLiteral("--psm"),
                                                                 QStringLiteral("6"), QStringLiteral("tsv")});
    QList<Number> numbers;
    const QRegularExpression number(QStringLiteral("^([1-4])\\)$"));
    for (const QString &row : table.split(QLatin1Char('\n'))) {
        const QStringList field = row.split(QLatin1Char('\t'));
        if (field.size() != 12)
            continue;
        const QRegularExpressionMatch match = number.match(field[11].trimmed());
        if (match.hasMatch()) {
            const QRectF box(field[6].toInt(), field[7].toInt(), field[8].toInt(), field[9].toInt());
            numbers.append({match.captured(1).toInt(), QRectF(box.topLeft() / scale, box.size() / scale)});
        }
    }
    return numbers;
}

// How far up and down from its number's middle an option may reach: a stacked fraction's
// numerator and denominator.
constexpr qreal optionReach = 24;

struct Option
{
    QImage image;
    QString extent; // where it ends and why, for a failure's message
};

// The option printed after a number: from the number to the next number on its row, or to the
// picture's right edge where it is the last, and half-way up and down to the numbers of the rows
// beside it (at most optionReach pixels).
Option optionAfter(const QImage &grey, const Number &number, const QList<Number> &numbers)
{
    const QRectF box = number.box;
    const qreal middle = box.center().y();
    qreal right = grey.width();
    QString end = QStringLiteral("the picture's right edge");
    qreal half = optionReach;
    for (const Number &other : numbers) {
        if (other.number == number.number)
            continue;
        const qreal apart = std::abs(other.box.center().y() - middle);
        if (apart < box.height() && other.box.left() > box.left() && other.box.left() < right) {
            right = other.box.left();
            end = QStringLiteral("\"%1)\"").arg(other.number);
        } else if (apart >= box.height()) {
            half = std::min(half, apart / 2);
        }
    }
    const QRectF area(QPointF(box.right() + 4, middle - half), QPointF(right - 4, middle + half));
    const QRect cut = area.toRect() & grey.rect();
    return {grey.copy(cut), QStringLiteral("read from x %1 to %2 (%3), %4 px above and below its middle")
                                .arg(cut.left()).arg(cut.right()).arg(end).arg(qRound(half))};
}

} // namespace

class TestPrintedTasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!tesseractProgram.isEmpty(), "tesseract is not installed (scripts/setup test installs it)");
        QProcess languages;
        languages.start(tesseractProgram, {QStringLiteral("--list-langs")});
        QVERIFY(languages.waitForFinished());
        const QString list = QString::fromUtf8(languages.readAllStandardOutput());
        QVERIFY2(list.contains(QLatin1String("\nrus")) && list.contains(QLatin1String("\neng")),
                 "tesseract has no Russian or no English (tesseract-ocr-rus, tesseract-ocr-eng)");
    }

    void optionsInTheOrderOfTheTable_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("file");
        for (int n = 1; n <= Expected::taskCount; ++n) {
            QTest::addRow("task %d", n) << n << QStringLiteral(":/pictures/task%1.jpg").arg(n);
            QTest::addRow("task %d, double", n) << n << QStringLiteral(":/pictures/task%1@2x.jpg").arg(n);
        }
    }
    void optionsInTheOrderOfTheTable()
    {
        QFETCH(int, task);
        QFETCH(QString, file);
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QImage grey = QImage::fromData(bytes.readAll(), "JPG").convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(grey.width() % Expected::pictureWidth, 0);
        if (grey.width() != Expected::pictureWidth)
            grey = grey.scaled(Expected::pictureWidth, grey.height() * Expected::pictureWidth / grey.width(),
                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(grey.height(), Expected::pictureHeight(task));

        QStringList expected;
        for (const char *option : Expected::printedOptions[task - 1])
            if (option)
                expected.append(QString::fromUtf8(option));

        // The numbers 1 to the last, each once: tesseract misses one or reads one twice at one
        // enlargement or another, so the first at which it reads them so is taken.
        QList<int> wanted;
        for (int n = 1; n <= expected.size(); ++n)
            wanted.append(n);
        QList<Number> numbers;
        QStringList seen;
        for (const qreal scale : {3.0, 2.0, 4.0}) {
            numbers = optionNumbers(grey, scale);
            std::sort(numbers.begin(), numbers.end(), [](const Number &a, const Number &b) { return a.number < b.number; });
            QList<int> found;
            for (const Number &n : numbers)
                found.append(n.number);
            if (found == wanted)
                break;
            QStringList read;
            for (int n : found)
                read.append(QStringLiteral("%1)").arg(n));
            seen.append(QStringLiteral("%1 times: %2").arg(scale).arg(read.join(QLatin1Char(' '))));
        }
        QVERIFY2(seen.size() < 3, qPrintable(QStringLiteral("the numbers 1) to %1) are not there each once; OCR read, enlarged %2")
                                                 .arg(expected.size()).arg(seen.join(QStringLiteral("; ")))));

        for (const Number &number : numbers) {
            const Option option = optionAfter(grey, number, numbers);
            const QString text = expected[number.number - 1];
            QStringList readings;
            for (const qreal scale : {3.0, 2.5, 3.5}) {
                readings.append(readOption(option.image, scale));
                if (readings.count(text) == 2)
                    break;
            }
            QVERIFY2(readings.count(text) >= 2,
                     qPrintable(QStringLiteral("after \"%1)\" the picture should print \"%2\"; OCR read \"%3\", %4")
                                    .arg(number.number)
                                    .arg(text, readings.join(QStringLiteral("\", \"")), option.extent)));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrintedTasks)
#include "tst_printedtasks.moc"
