// The editor's window while it sends the 44-item program to a sign that
// answers every frame after 16 ms, as a USB adapter holds its answers: the
// longest time the window's event loop went without a turn (a 1 ms timer
// that should tick all along), from the click and while the transfer runs,
// and the whole send's time.

#include "BenchProgramHome.h"
#include "BenchSign.h"
#include "DeviceList.h"
#include "IniFile.h"
#include "main/SendWizard.h"
#include "settings/TfrmNewBright.h"
#include "settings/TtimeForm.h"
#include "shell/ApplicationShell.h"
#include "widgets/MessageBox.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Presses a dialog's button once the dialog is up; looks every millisecond
// until then, and not at all after, so that it costs the loop nothing.
struct Confirmer
{
    QTimer timer;
    Confirmer(QWidget* dialog, const char* button)
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, dialog, [this, dialog, button] {
            if (!dialog->isVisible())
                return;
            timer.stop();
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
    }
};

void sendStall(benchmark::State& state)
{
    ProgramHome program;
    if (!program.build()) {
        state.SkipWithError(qPrintable(program.error));
        return;
    }
    QTemporaryDir signDir;
    const QString link = signDir.filePath(QStringLiteral("sign"));
    QProcess sign;
    if (!startBenchSign(sign, link, kSerial, state.range(0))) {
        state.SkipWithError("virtualsign did not start");
        return;
    }
    const Home home(program.dir.path());
    IniFile(home.iniPath()).writeString(QStringLiteral("system"), QStringLiteral("commpath"), link);
    ShellOptions options;
    options.splashMs = 0;
    ApplicationShell shell(home, options);
    shell.start();
    shell.devices().add(kSerial);
    ProgramStore& store = shell.programs();
    for (int i = 0; i < program.store.itemCount(ProgramKind::Normal); ++i) {
        const TheAnimationItem& item = program.store.table(ProgramKind::Normal).slot(i);
        store.createPending(ProgramKind::Normal, item, item.datastring);
        store.commitPending(ProgramKind::Normal);
    }
    store.bitmapCounter = program.store.bitmapCounter;
    store.randomAnswer = 2;
    Confirmer brightness(shell.brightnessWindow(), "Button1");
    Confirmer hours(shell.workingHoursWindow(), "Button9");

    SendWizard& wizard = shell.sendWizard();
    for (auto _ : state) {
        // Not saved; sent now.
        MessageBox::setNextAnswer(QMessageBox::No);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        bool ok = false;
        bool finished = false;
        QEventLoop done;
        const QMetaObject::Connection ending =
            QObject::connect(&wizard, &SendWizard::sendFinished, &done, [&](bool succeeded) {
                ok = succeeded;
                finished = true;
                done.quit();
            });
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        // Counted while the transfer runs: the settings windows and questions before it are the user's time.
        qint64 longestSending = 0;
        bool wasSending = false;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            const bool sending = wizard.isSending();
            if (sending && wasSending)
                longestSending = std::max(longestSending, now - last);
            wasSending = sending;
            last = now;
        });
        tick.start();
        brightness.timer.start();
        hours.timer.start();
        wizard.send(ProgramKind::Normal, SendType::ProgramWithSettings);
        if (!finished)
            done.exec();
        tick.stop();
        QObject::disconnect(ending);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!ok) {
            state.SkipWithError(qPrintable(wizard.lastReport().summary()));
            break;
        }
        state.counters["longest_stall_ms"] = double(longest) / 1e6;
        state.counters["longest_stall_sending_ms"] = double(longestSending) / 1e6;
    }
    sign.terminate();
    sign.waitForFinished(3000);
}
BENCHMARK(sendStall)->Arg(16)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
