// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The in-process figures, on drobi's real window shown on the offscreen platform:
//   BM_ShowTask/N       ShowTask(N), coming from the task before it as "далее" does, and the
//                       paint it posts, which decodes task N's JPEG into Img_zad
//   BM_LibjpegDecode/N  the same JPEG bytes decoded by libjpeg alone with JpegDecoder's options
//                       (JDCT_FLOAT, fancy upsampling, JCS_RGB, 1:1) into a fresh buffer
//   BM_PictureDecode/N  the same bytes through the program's own decoder, Picture::bitmap()
//   BM_QImageLoad/N     the same bytes through Qt's own QImage::loadFromData
//   BM_Tick             one stopwatch tick, Timer1Timer(), and its repaint
//   BM_ShowTaskPart/N/P BM_ShowTask/N taken apart: P = 0 ShowTask(N) alone, the controls changed;
//                       1 the decode of Img_zad's fresh copy; 2 the paint with it decoded
// The pending paint is delivered by QCoreApplication::processEvents(), as the event loop would
// after the handler returns. The counters say what was painted: paints and painted pixels per
// iteration, and how many of those paints went to widgets other than the ones meant.

#include "ImageBox.h"
#include "TaskSet.h"
#include "Unit1.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <set>

#include <jpeglib.h>

namespace {

TForm1 *form = nullptr;

// Counts the Paint events between two resets: all, the pixels they cover, and those that went
// to widgets outside the expected set.
class PaintCounter : public QObject
{
public:
    std::set<const QObject *> expected;
    long paints = 0;
    long pixels = 0;
    long unexpected = 0;

    void reset() { paints = pixels = unexpected = 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += long(rect.width()) * rect.height();
            if (!expected.count(watched))
                ++unexpected;
        }
        return false;
    }
};

PaintCounter *paintCounter = nullptr;

void reportPaints(benchmark::State &state, long paints, long pixels, long unexpected)
{
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["paints"] = benchmark::Counter(double(paints), perIteration);
    state.counters["pixels"] = benchmark::Counter(double(pixels), perIteration);
    state.counters["other_paints"] = benchmark::Counter(double(unexpected), perIteration);
}

QByteArray taskBytes(int n)
{
    return form->Img_z[size_t(n - 1)]->picture().bytes();
}

void BM_ShowTask(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int previous = n == 1 ? form->exercise().K_z : n - 1;
    paintCounter->expected = {form->Img_zad};
    long paints = 0, pixels = 0, unexpected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->exercise().ShowTask(previous);
        QCoreApplication::processEvents();
        if (form->Img_z[size_t(n - 1)]->picture().isDecoded()) {
            state.SkipWithError("the task's stored picture is decoded: this would not be a first paint");
            break;
        }
        paintCounter->reset();
        state.ResumeTiming();

        form->exercise().ShowTask(n);
        QCoreApplication::processEvents();

        state.PauseTiming();
        if (!form->Img_zad->picture().isDecoded()) {
            state.SkipWithError("Img_zad was not painted");
            break;
        }
        paints += paintCounter->paints;
        pixels += paintCounter->pixels;
        unexpected += paintCounter->unexpected;
        state.ResumeTiming();
    }
    reportPaints(state, paints, pixels, unexpected);
}

void BM_LibjpegDecode(benchmark::State &state)
{
    const QByteArray bytes = taskBytes(int(state.range(0)));
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 1;
        info.out_color_space = JCS_RGB;
        info.dct_method = JDCT_FLOAT;
        info.do_fancy_upsampling = TRUE;
        jpeg_start_decompress(&info);
        const size_t stride = size_t(info.output_width) * 3;
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * info.output_height]);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.get() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.get());
    }
}

// The program's own decoder alone: a fresh copy of the stored picture, decoded by bitmap().
void BM_PictureDecode(benchmark::State &state)
{
    const Picture stored = form->Img_z[size_t(state.range(0) - 1)]->picture();
    for (auto _ : state) {
        const Picture copy = stored;
        benchmark::DoNotOptimize(copy.bitmap().constBits());
    }
}

void BM_QImageLoad(benchmark::State &state)
{
    const QByteArray bytes = taskBytes(int(state.range(0)));
    for (auto _ : state) {
        QImage image;
        if (!image.loadFromData(bytes, "JPEG")) {
            state.SkipWithError("Qt has no JPEG reader");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The three parts of BM_ShowTask, each timed on its own, so that the figure can be read as the
// controls, the decode and the paint.
void BM_ShowTaskPart(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int part = int(state.range(1));
    const int previous = n == 1 ? form->exercise().K_z : n - 1;
    for (auto _ : state) {
        state.PauseTiming();
        form->exercise().ShowTask(previous);
        QCoreApplication::processEvents();
        if (part == 0)
            state.ResumeTiming();
        form->exercise().ShowTask(n);
        if (part == 0)
            state.PauseTiming();
        if (part == 1)
            state.ResumeTiming();
        benchmark::DoNotOptimize(form->Img_zad->picture().bitmap().constBits());
        if (part == 1)
            state.PauseTiming();
        if (part == 2)
            state.ResumeTiming();
        QCoreApplication::processEvents();
        if (part != 2)
            state.ResumeTiming();
    }
}

void BM_Tick(benchmark::State &state)
{
    paintCounter->expected = {form->Img_he, form->Img_md, form->Img_me,
                              form->Img_sd, form->Img_se, form->Img_s_01};
    QCoreApplication::processEvents();
    paintCounter->reset();
    for (auto _ : state) {
        form->Timer1Timer();
        QCoreApplication::processEvents();
    }
    reportPaints(state, paintCounter->paints, paintCounter->pixels, paintCounter->unexpected);
}

BENCHMARK(BM_ShowTask)->DenseRange(1, TaskSet::count())->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibjpegDecode)->DenseRange(1, TaskSet::count())->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureDecode)->DenseRange(1, TaskSet::count())->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QImageLoad)->DenseRange(1, TaskSet::count())->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);
// Each iteration spends far longer outside its timed part than in it: a short minimum time.
BENCHMARK(BM_ShowTaskPart)->ArgsProduct({{1, 7}, {0, 1, 2}})->MinTime(0.05)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    TForm1 window;
    form = &window;
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    PaintCounter counter;
    paintCounter = &counter;
    application.installEventFilter(&counter);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
