// What one preview tick costs: the timers ask for intervals down to 5 ms, and
// each tick steps the display buffer and redraws the 768 dots of the text
// window. A band effect at 5 ms, a diagonal effect, and the scroll of a text
// several thousand dots long; then a tick with the drawing of the window's
// 192-pixel picture, and the saving of a program's pass as a GIF.

#include "LedImage.h"
#include "PreviewExport.h"
#include "SignPreview.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

PreviewPicture stripes(int width)
{
    PreviewPicture picture(width);
    for (int r = 0; r < PreviewPicture::kRows; ++r)
        for (int c = 0; c < width; ++c)
            picture.setCell(r, c, (r + c) % 3 == 0);
    return picture;
}

// The effect code of state.range(0) at speed 1, with or without the drawing
// of the window's picture that follows each tick.
void runEffect(benchmark::State& state, bool draw)
{
    SignPreview preview;
    preview.startEffect(stripes(40), int(state.range(0)), 1, 1, EffectTable::Timer::Clock, 0);
    qint64 now = 0;
    for (auto _ : state) {
        now += preview.intervalMs();
        benchmark::DoNotOptimize(preview.tick(now));
        if (draw)
            benchmark::DoNotOptimize(LedImage::draw(preview.view()));
    }
}

void effectTick(benchmark::State& state)
{
    runEffect(state, false);
}
BENCHMARK(effectTick)->Arg(13)->Arg(9)->Arg(16);

void scrollTick(benchmark::State& state)
{
    SignPreview preview;
    preview.startScroll(stripes(int(state.range(0))), 0, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.tick(0));
}
BENCHMARK(scrollTick)->Arg(96)->Arg(4000);

// What the window does once per tick: the model's step and the whole picture.
void tickAndDraw(benchmark::State& state)
{
    runEffect(state, true);
}
BENCHMARK(tickAndDraw)->Arg(13)->Arg(9);

// One pass of a program of every effect code, each a small clock at the
// fastest speed with a two-second pause, saved as a GIF.
void saveProgramGif(benchmark::State& state)
{
    QVector<TheAnimationItem> items;
    for (const int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18}) {
        TheAnimationItem item;
        item.nameint = KindCode::kClock;
        item.showlab = 1;
        item.showlab_1 = 32;
        item.inmodeint = item.outmodeint = quint8(code);
        item.inspeed = 1;
        item.stoptime = 1;
        items << item;
    }
    QTemporaryDir dir;
    PreviewExport::Summary summary;
    for (auto _ : state) {
        QString error;
        if (!PreviewExport::save(items, PreviewExport::kWholeProgram, dir.path(), QDateTime::currentDateTime(),
                                 state.range(0) != 0, dir.filePath(QStringLiteral("pass.gif")), &error, &summary))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["frames"] = summary.frames;
    state.counters["seconds_played"] = double(summary.durationMs) / 1000.0;
    state.counters["bytes"] = double(QFileInfo(dir.filePath(QStringLiteral("pass.gif"))).size());
}
BENCHMARK(saveProgramGif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
