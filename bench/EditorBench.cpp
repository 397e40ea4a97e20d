// The editor as a user meets it: from starting crossedit on an existing
// home to its main window shown (the splash's own wait left out).

#include "Home.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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
        bool shown = false;
        QObject::connect(shell.mainWindow(), &Ttpform::firstShown, [&shown] { shown = true; });
        shell.start();
        while (!shown)
            QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(startEditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
