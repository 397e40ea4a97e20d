// The upgrade of one sign at 9600 baud: a 64 kB firmware, the options and
// two 20 kB animations sent to a virtual sign pacing the line, next to the
// least the line allows: every byte at 960 bytes a second, the link's pause
// before each transaction, the sign's answer time, and the sign's settling
// waits of 5 s, 5 s and 7 s.
//
// Run: build/bin/bench_upgrade (needs build/bin/virtualsign); each run takes
// over two minutes.

#include "BenchSign.h"
#include "LinkClock.h"
#include "QtSignPort.h"
#include "SignLink.h"
#include "UpgradeCheck.h"
#include "UpgradeRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kSerial = QStringLiteral("XA010-0006");
constexpr double kLineBytesPerMs = 0.96; // 9600 baud, ten bits a byte
constexpr int kFirmwareBytes = 64 * 1024;
constexpr int kAnimationBytes = 20 * 1024;
constexpr int kOptionsPause = 100; // between A8 and its read-back

class CountingPort : public QtSignPort
{
public:
    qint64 written = 0;
    qint64 readBytes = 0;
    qint64 opens = 0;

    bool open(const QString& devicePath, QString* error) override
    {
        const bool ok = QtSignPort::open(devicePath, error);
        opens += ok ? 1 : 0;
        return ok;
    }
    bool writeByte(char byte) override
    {
        ++written;
        return QtSignPort::writeByte(byte);
    }
    QByteArray read(qint64 maxSize) override
    {
        const QByteArray bytes = QtSignPort::read(maxSize);
        readBytes += bytes.size();
        return bytes;
    }
};

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

void upgradeOneSign(benchmark::State& state)
{
    QTemporaryDir home;
    const QString package = home.filePath(QStringLiteral("UpGrade/bench"));
    QByteArray firmware = pattern(kFirmwareBytes, 1);
    firmware.replace(4, 4, QByteArray::fromHex("19082600"));
    bool ok = writeFile(package + QStringLiteral("/bin/XA0.bin"), firmware) &&
              writeFile(package + QStringLiteral("/Config.ini"), "[System]\nMaxBright=80\n");
    for (const int n : {7, 12})
        ok =
            ok && writeFile(package + QStringLiteral("/AnimData/%1/XA0/%1.txtbin").arg(n), pattern(kAnimationBytes, n));
    if (!ok) {
        state.SkipWithError("cannot write the package");
        return;
    }

    QTemporaryDir signDir;
    const QString link = signDir.filePath(QStringLiteral("sign"));
    QProcess sign;
    if (!startBenchSign(sign, link, kSerial, state.range(0))) {
        state.SkipWithError("virtualsign did not start");
        return;
    }
    auto* port = new CountingPort;
    SignLink signLink(std::unique_ptr<SignPort>(port), std::make_unique<SystemClock>());
    useDevice(signLink, link);

    UpgradeRow row{kSerial, QStringLiteral("6.2.10 190123"), QStringLiteral("6.3.00 190826"), QStringLiteral("YES"),
                   true};
    for (auto _ : state) {
        UpgradeRun run(signLink, home.path(), UpgradePackage(package));
        port->written = port->readBytes = port->opens = 0;
        QElapsedTimer timer;
        timer.start();
        const UpgradeRun::Result result = run.load({row});
        const double totalMs = double(timer.nsecsElapsed()) / 1e6;
        if (result.outcome != UpgradeRun::Outcome::Complete) {
            state.SkipWithError(qPrintable(UpgradeRun::message(result.outcome) + result.error));
            break;
        }
        state.SetIterationTime(totalMs / 1000.0);
        const UpgradeRun::Waits waits;
        const double lineMs = double(port->written + port->readBytes) / kLineBytesPerMs;
        // Firmware, options (A8, A9) and animations: one answer each, held by the adapter.
        const int answers = kFirmwareBytes / 1020 + 1 + 2 + 1 + 2 * ((kAnimationBytes + 979) / 980);
        const double fixedMs = waits.beforeOptions + waits.beforeAnimations + waits.afterAnimations + kOptionsPause;
        const double floorMs =
            lineMs + double(SignLink::kOpenPause * port->opens) + double(answers) * double(state.range(0)) + fixedMs;
        state.counters["total_ms"] = totalMs;
        state.counters["floor_ms"] = floorMs;
        state.counters["ratio"] = totalMs / floorMs;
        state.counters["line_ms"] = lineMs;
        state.counters["fixed_waits_ms"] = fixedMs;
        state.counters["written"] = double(port->written);
        state.counters["read"] = double(port->readBytes);
        state.counters["transactions"] = double(port->opens);
        state.counters["over_floor_ms"] = totalMs - floorMs;
    }
    sign.terminate();
    sign.waitForFinished(3000);
}
BENCHMARK(upgradeOneSign)
    ->ArgName("answer_delay_ms")
    ->Arg(1)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
