// What one preview tick costs: the timers ask for intervals down to 5 ms, and
// each tick steps the display buffer and redraws the 768 dots of the text
// window. A band effect at 5 ms, a diagonal effect, and the scroll of a text
// several thousand dots long.

#include "SignPreview.h"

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

void effectTick(benchmark::State& state)
{
    SignPreview preview;
    preview.startEffect(stripes(40), int(state.range(0)), 1, 1, EffectTable::Timer::Clock, 0);
    qint64 now = 0;
    for (auto _ : state) {
        now += preview.intervalMs();
        benchmark::DoNotOptimize(preview.tick(now));
    }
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

} // namespace

BENCHMARK_MAIN();
