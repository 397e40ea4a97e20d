// The editor's window while it saves the 44-item program as a GIF: the
// longest time the window's event loop went without a turn (a 1 ms timer
// that should tick all along) while the export runs, the whole export's
// time, and how long a Cancel takes to end it.

#include "BenchProgramHome.h"
#include "main/GifExportActions.h"
#include "shell/ApplicationShell.h"
#include "widgets/MessageBox.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// The 44-item program in a running editor.
struct Editor
{
    ProgramHome program;
    std::unique_ptr<ApplicationShell> shell;
    QTemporaryDir out;

    bool start()
    {
        if (!program.build())
            return false;
        ShellOptions options;
        options.splashMs = 0;
        shell = std::make_unique<ApplicationShell>(Home(program.dir.path()), options);
        shell->start();
        ProgramStore& store = shell->programs();
        for (int i = 0; i < program.store.itemCount(ProgramKind::Normal); ++i) {
            const TheAnimationItem& item = program.store.table(ProgramKind::Normal).slot(i);
            store.createPending(ProgramKind::Normal, item, item.datastring);
            store.commitPending(ProgramKind::Normal);
        }
        MessageBox::setUnattended(true);
        const QString path = out.filePath(QStringLiteral("program.gif"));
        shell->gifExport().setGifFileChooser([path](QWidget*, const QString&) { return path; });
        return true;
    }
};

// Runs the loop until the export has ended, measuring the loop's longest gap; cancels after cancelAfterMs (< 0: never).
void runExport(GifExportActions& gif, qint64 cancelAfterMs, qint64* longestNs, qint64* cancelToEndNs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 cancelledAt = -1;
    QEventLoop done;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        *longestNs = std::max(*longestNs, now - last);
        last = now;
        if (cancelAfterMs >= 0 && cancelledAt < 0 && now >= cancelAfterMs * 1000000) {
            cancelledAt = now;
            gif.cancel();
        }
        if (!gif.isRunning()) {
            if (cancelledAt >= 0)
                *cancelToEndNs = now - cancelledAt;
            done.quit();
        }
    });
    tick.start();
    gif.saveGif(ProgramKind::Normal, true);
    last = clock.nsecsElapsed();
    done.exec();
}

void gifExportStall(benchmark::State& state)
{
    Editor editor;
    if (!editor.start()) {
        state.SkipWithError(qPrintable(editor.program.error));
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 longest = 0;
        qint64 unused = 0;
        runExport(editor.shell->gifExport(), -1, &longest, &unused);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["longest_stall_ms"] = double(longest) / 1e6;
    }
}
BENCHMARK(gifExportStall)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void gifExportCancel(benchmark::State& state)
{
    Editor editor;
    if (!editor.start()) {
        state.SkipWithError(qPrintable(editor.program.error));
        return;
    }
    for (auto _ : state) {
        qint64 longest = 0;
        qint64 cancelToEnd = 0;
        runExport(editor.shell->gifExport(), 1000, &longest, &cancelToEnd);
        state.SetIterationTime(double(cancelToEnd) / 1e9);
        state.counters["cancel_to_end_ms"] = double(cancelToEnd) / 1e6;
        state.counters["longest_stall_ms"] = double(longest) / 1e6;
    }
}
BENCHMARK(gifExportCancel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
