// The demonstration sign inside the editor: what starting it costs the
// window's thread (it must never make the window wait), and one command
// exchange with it over the link, as the editor's ports reach it.
//
// Run: build-bench/bin/bench_demo_sign

#include "CommandFrame.h"
#include "DemoSignHome.h"
#include "DeviceList.h"
#include "Home.h"
#include "InProcessSign.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "RunBenchmarks.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "SignPortFactory.h"
#include "shell/DemoSign.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

struct Editor
{
    QTemporaryDir dir;
    QTemporaryDir locks;
    Home home{dir.path()};
    DeviceList devices{home.file(QStringLiteral("Regedit"))};
    std::shared_ptr<InProcessSign> sign = std::make_shared<InProcessSign>(QStringList{DemoSignHome::serial()});
    SignLink link{SignPortFactory(sign, DemoSignHome::devicePath()).make(), std::make_unique<SystemClock>()};
    DemoSign demo{home, devices, link, sign};

    Editor()
    {
        IniFile(home.iniPath()).writeString(QStringLiteral("system"), QStringLiteral("commport"), QStringLiteral("1"));
        link.setLockFolder(locks.path());
    }
};

void startAndStop(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state) {
        if (!editor.demo.start()) {
            state.SkipWithError("the demonstration sign did not start");
            return;
        }
        editor.demo.stop();
    }
}
BENCHMARK(startAndStop)->Unit(benchmark::kMillisecond);

// Includes the link's pause before it opens a port.
void readCounter(benchmark::State& state)
{
    Editor editor;
    if (!editor.demo.start()) {
        state.SkipWithError("the demonstration sign did not start");
        return;
    }
    const QByteArray body = CommandFrame::body(DemoSignHome::serial(), SignCommands::ReadCounter);
    for (auto _ : state) {
        if (!editor.link.SendFrameAwaitEcho(body)) {
            state.SkipWithError("no answer");
            return;
        }
    }
}
BENCHMARK(readCounter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
