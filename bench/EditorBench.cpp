// The editor as a user meets it: from starting crossedit on an existing
// home to its main window shown (the splash's own wait left out), a key
// typed into a text item, which renders the twelve families, writes their
// bitmaps and reloads the property panel before the next key is taken, and
// the processor time that preview mode takes while a program plays.

#include "BenchTexts.h"
#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramStore.h"
#include "TLedProgram.h"
#include "main/EditorActions.h"
#include "main/LedPreview.h"
#include "main/PreviewActions.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void startEditor(benchmark::State& state)
{
    QTemporaryDir dir;
    const Home home(dir.path());
    if (!home.seed(QStringLiteral(CROSS_SHARE_DIR))) {
        state.SkipWithError("the shipped data cannot be copied");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ShellOptions options;
        options.splashMs = 0;
        ApplicationShell shell(home, options);
        shell.start();
        // What the show asked for (layout, the first paint) is done too.
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!shell.mainWindow()->isVisible())
            state.SkipWithError("the main window is not shown");
    }
}
BENCHMARK(startEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void typeInText(benchmark::State& state, const QString& text)
{
    QTemporaryDir dir;
    const Home home(dir.path());
    if (!home.seed(QStringLiteral(CROSS_SHARE_DIR))) {
        state.SkipWithError("the shipped data cannot be copied");
        return;
    }
    // One known sign on a typed device: START makes a text item without asking.
    IniFile(home.iniPath())
        .writeString(QStringLiteral("system"), QStringLiteral("commpath"), dir.filePath(QStringLiteral("none")));
    DeviceList(home.file(QStringLiteral("Regedit"))).add(QStringLiteral("XA010-0006"));
    ShellOptions options;
    options.splashMs = 0;
    ApplicationShell shell(home, options);
    shell.start();
    QCoreApplication::processEvents();
    shell.editor().start();
    auto* memo = shell.mainWindow()->findChild<QTextEdit*>(QStringLiteral("Memo2"));
    memo->setPlainText(text);
    memo->moveCursor(QTextCursor::End);
    const int length = int(memo->toPlainText().size());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(memo, Qt::Key_A);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (memo->toPlainText().size() != length + 1) {
            state.SkipWithError("the key was refused: the text is cut");
            return;
        }
        QTest::keyClick(memo, Qt::Key_Backspace);
    }
    state.counters["chars"] = length;
}

void typeInShortText(benchmark::State& state)
{
    typeInText(state, QStringLiteral("Pharmacie"));
}
BENCHMARK(typeInShortText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void typeInLongText(benchmark::State& state)
{
    // The last characters of a text of about 1000 dots.
    typeInText(state, longText().chopped(2));
}
BENCHMARK(typeInLongText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Preview mode on a program holding every effect code, each item a small
// clock at the fastest speed with a two-second pause, and a scrolling date:
// the processor time of the whole editor (timers, model, drawing, painting)
// over the wall time. CROSS_BENCH_PREVIEW_SECONDS shortens the default 60 s.
void previewModeCpu(benchmark::State& state)
{
    QTemporaryDir dir;
    const Home home(dir.path());
    if (!home.seed(QStringLiteral(CROSS_SHARE_DIR))) {
        state.SkipWithError("the shipped data cannot be copied");
        return;
    }
    ShellOptions options;
    options.splashMs = 0;
    ApplicationShell shell(home, options);
    shell.start();
    QCoreApplication::processEvents();
    ProgramStore& store = shell.programs();
    QList<int> codes;
    for (int code = 1; code <= 16; ++code)
        codes << code;
    codes << 18 << 0; // 0: the date, which scrolls
    for (const int code : codes) {
        TheAnimationItem item;
        item.nameint = code == 0 ? KindCode::kDate : KindCode::kClock;
        item.showlab = 1;
        item.showlab_1 = 32;
        item.inmodeint = item.outmodeint = quint8(qMax(code, 1));
        item.inspeed = 1;
        item.stoptime = 1;
        item.XBXCarray = 2;
        if (!store.createPending(ProgramKind::Normal, item, QStringLiteral("item")) ||
            !store.commitPending(ProgramKind::Normal)) {
            state.SkipWithError("the program cannot be filled");
            return;
        }
    }
    shell.editor().setEnableof(true);
    const qint64 seconds = qEnvironmentVariableIntValue("CROSS_BENCH_PREVIEW_SECONDS") > 0
                               ? qEnvironmentVariableIntValue("CROSS_BENCH_PREVIEW_SECONDS")
                               : 60;
    for (auto _ : state) {
        shell.preview().togglePreview(ProgramKind::Normal);
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpuStart = std::clock();
        int moves = 0;
        const QMetaObject::Connection counting =
            QObject::connect(shell.findChild<LedPreview*>(), &LedPreview::nextItemWanted, [&moves] { ++moves; });
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        state.counters["cpu_percent"] = 100.0 * cpu / elapsed;
        state.counters["items_shown"] = moves;
        QObject::disconnect(counting);
        shell.preview().togglePreview(ProgramKind::Normal);
    }
    state.counters["items"] = double(codes.size());
}
BENCHMARK(previewModeCpu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
