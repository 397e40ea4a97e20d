// Every keystroke in a text item renders all twelve families and writes
// their bitmaps, on the window's thread: this measures that for a short and
// a long text (about 1000 dots in XC3's font, the widest, so that no family
// refuses it), a pasted text over every limit, text2 items, and the
// conversion of a bitmap file into the bytes a sign receives.

#include "BitmapFile.h"
#include "RenderFamily.h"
#include "SignBitmap.h"
#include "Text2Renderer.h"
#include "TextRenderer.h"

#include "BenchTexts.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kShort = QStringLiteral("Pharmacie");

void renderAll(benchmark::State& state, const QString& text)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Texte.0_1.bmp"));
    TextRenderer renderer;
    QString error;
    for (auto _ : state) {
        if (!renderer.renderAll(text, TextStyle{}, base, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["chars"] = double(text.size());
}

void renderAllShort(benchmark::State& state)
{
    renderAll(state, kShort);
}
BENCHMARK(renderAllShort)->Unit(benchmark::kMicrosecond);

void renderAllLong(benchmark::State& state)
{
    renderAll(state, longText());
}
BENCHMARK(renderAllLong)->Unit(benchmark::kMicrosecond);

// A pasted text over the limit in every family: the XC families measure
// where to refuse it, the others where to cut it.
void renderAllPasted(benchmark::State& state)
{
    renderAll(state, longText().repeated(3));
}
BENCHMARK(renderAllPasted)->Unit(benchmark::kMicrosecond);

// The same without the files, to tell drawing from writing.
void drawAllLong(benchmark::State& state)
{
    TextRenderer renderer;
    const QString text = longText();
    for (auto _ : state) {
        for (const RenderFamily& family : RenderFamily::all())
            benchmark::DoNotOptimize(renderer.draw(text, TextStyle{}, family));
    }
}
BENCHMARK(drawAllLong)->Unit(benchmark::kMicrosecond);

void renderAllText2(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Garde\nOuvert");
    QString error;
    for (auto _ : state) {
        for (const RenderFamily& family : RenderFamily::all()) {
            const QString path = RenderFamily::bitmapPath(dir.filePath(QStringLiteral("Text2.0_1.bmp")), family.code);
            if (!Text2Renderer::renderToFile(text, family.code, path, &error))
                state.SkipWithError(qPrintable(error));
        }
    }
}
BENCHMARK(renderAllText2)->Unit(benchmark::kMicrosecond);

// Reading the long text's XA0 bitmap file and converting it, as a send does.
void bitmapFileToBytes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Texte.0_1.bmp"));
    QString error;
    TextRenderer().renderAll(longText(), TextStyle{}, base, &error);
    const QString path = RenderFamily::bitmapPath(base, QStringLiteral("XA0"));
    for (auto _ : state) {
        const QByteArray bytes = SignBitmap::fromFile(path, &error);
        if (bytes.isEmpty())
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["width"] = double(BitmapFile::read(path, nullptr).width());
}
BENCHMARK(bitmapFileToBytes)->Unit(benchmark::kMicrosecond);

} // namespace
