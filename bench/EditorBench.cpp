// The editor as a user meets it: from starting crossedit on an existing
// home to its main window shown (the splash's own wait left out), and a key
// typed into a text item, which renders the twelve families, writes their
// bitmaps and reloads the property panel before the next key is taken.

#include "BenchTexts.h"
#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "main/EditorActions.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MessageBox::setUnattended(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
