// One command exchange against the virtual sign pacing the line at 9600 baud:
// the time from the first byte written to the last byte of the answer, next
// to what the line itself needs (bytes / 960 per second).
//
// Run: build-bench/bin/bench_link_exchange (needs build-bench/bin/virtualsign).

#include "CommandFrame.h"
#include "LinkClock.h"
#include "QtSignPort.h"
#include "SignCommands.h"
#include "SignLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Notes when the first byte leaves and when the last answer byte arrives.
class TimedPort : public QtSignPort
{
public:
    // Started by exchange before the link exists; both stamps are nanoseconds since then.
    QElapsedTimer clock;
    // -1 marks "not yet" and is reset before each exchange.
    qint64 firstWrite = -1;
    qint64 lastRead = -1;

    bool writeByte(char byte) override
    {
        // Only the first byte of an exchange is stamped.
        if (firstWrite < 0)
            firstWrite = clock.nsecsElapsed();
        return QtSignPort::writeByte(byte);
    }
    QByteArray read(qint64 maxSize) override
    {
        QByteArray bytes = QtSignPort::read(maxSize);
        // Every non-empty read moves the stamp, so it ends on the last answer byte.
        if (!bytes.isEmpty())
            lastRead = clock.nsecsElapsed();
        return bytes;
    }
};

void exchange(benchmark::State& state, bool echo)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("sign"));
    QProcess sign;
    sign.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("virtualsign")),
               {QStringLiteral("--link"), link, QStringLiteral("--sign"), QStringLiteral("XA010-0006"),
                QStringLiteral("--baud"), QStringLiteral("9600")});
    if (!sign.waitForReadyRead(5000)) {
        state.SkipWithError("virtualsign did not start");
        return;
    }
    // SignLink takes ownership, but the raw pointer stays usable for the timings while signLink
    // lives.
    auto* port = new TimedPort;
    port->clock.start();
    SignLink signLink(std::unique_ptr<SignPort>(port), std::make_unique<SystemClock>());
    PortChoice choice;
    choice.devicePath = link;
    signLink.setPortChoice(choice);

    // The echo case awaits an echo of a SynchroniseRandom frame, and the other case awaits an
    // acknowledgement of an Outline frame.
    const QByteArray body =
        echo ? CommandFrame::body(QStringLiteral("XA010-0006"), SignCommands::SynchroniseRandom,
                                  SignCommands::synchroniseRandomPayload(true, true))
             : CommandFrame::body(QStringLiteral("XA010-0006"), SignCommands::Outline, SignCommands::outlinePayload(1));
    // The floor counts the framed bytes plus one at 960 bytes per second, so a 20-byte frame gives
    // 21 bytes, or 21.875 ms.
    const int lineBytes = int(CommandFrame::frame(body).size()) + 1;
    for (auto _ : state) {
        port->firstWrite = port->lastRead = -1;
        const LinkResult result = echo ? signLink.SendFrameAwaitEcho(body) : signLink.SendFrameAwaitAck(body);
        if (!result) {
            state.SkipWithError(qPrintable(result.message()));
            break;
        }
        // Time the link spends before its first write is left out of the measurement.
        state.SetIterationTime(double(port->lastRead - port->firstWrite) / 1e9);
    }
    state.counters["line_floor_ms"] = lineBytes * 1000.0 / 960.0;
    state.counters["bytes"] = lineBytes;
    // The virtual sign is a separate process and is stopped here, waiting up to three seconds.
    sign.terminate();
    sign.waitForFinished(3000);
}

void ackExchange(benchmark::State& state)
{
    exchange(state, false);
}
void echoExchange(benchmark::State& state)
{
    exchange(state, true);
}
BENCHMARK(ackExchange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(echoExchange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
