// A full normal program of 44 items (22 text items of three pages, the rest
// animations, dates, clocks and temperatures) sent with all its settings to
// a virtual sign pacing the line at 9600 baud, next to the least the line
// and the protocol's waits allow; and the same program saved to and opened
// from a program file in a home where its text items' bitmaps lie.
//
// The send runs behind a simulated USB adapter that holds every answer:
// 16 ms as an FTDI chip does by default, 1 ms as it does once the driver is
// asked for low latency, and 0 (no adapter) for reference.
//
// Run: build-bench/bin/bench_send (needs build-bench/bin/virtualsign).

#include "AnimationLibrary.h"
#include "BenchProgramHome.h"
#include "BenchSign.h"
#include "BitmapFile.h"
#include "Brightness.h"
#include "Home.h"
#include "HomeTransferSource.h"
#include "IniFile.h"
#include "ItemCodes.h"
#include "ItemRenderer.h"
#include "LinkClock.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "ProgramTransfer.h"
#include "QtSignPort.h"
#include "RenderFamily.h"
#include "SendRequest.h"
#include "SignBitmap.h"
#include "SignChoice.h"
#include "SignClass.h"
#include "SignLink.h"
#include "TLedProgram.h"
#include "TextRenderer.h"
#include "WorkingHours.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

constexpr double kLineBytesPerMs = 0.96; // 9600 baud, ten bits a byte

// Counts what actually crosses the port, and where the time goes on our side.
class CountingPort : public QtSignPort
{
public:
    qint64 written = 0;
    qint64 writtenF0 = 0;
    qint64 readBytes = 0;
    qint64 opens = 0;
    qint64 openNs = 0;
    qint64 closeNs = 0;
    qint64 writeNs = 0;

    void reset() { written = writtenF0 = readBytes = opens = openNs = closeNs = writeNs = 0; }

    bool open(const QString& devicePath, QString* error) override
    {
        QElapsedTimer timer;
        timer.start();
        const bool ok = QtSignPort::open(devicePath, error);
        openNs += timer.nsecsElapsed();
        opens += ok ? 1 : 0;
        return ok;
    }
    void close() override
    {
        QElapsedTimer timer;
        timer.start();
        QtSignPort::close();
        closeNs += timer.nsecsElapsed();
    }
    bool writeByte(char byte) override
    {
        QElapsedTimer timer;
        timer.start();
        const bool ok = QtSignPort::writeByte(byte);
        writeNs += timer.nsecsElapsed();
        ++written;
        writtenF0 += quint8(byte) == 0xF0 ? 1 : 0;
        return ok;
    }
    QByteArray read(qint64 maxSize) override
    {
        const QByteArray bytes = QtSignPort::read(maxSize);
        readBytes += bytes.size();
        return bytes;
    }
};

// The longest text that still draws as three pages for XA0, different for every item.
// Bytes of every record the sign logged, and how many of them it answered.
struct Logged
{
    qint64 bytes = -1;
    qint64 answers = -1;
};
Logged logged(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Logged logged{0, 0};
    while (!file.atEnd()) {
        const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
        logged.bytes += QByteArray::fromHex(record.value(QStringLiteral("bytes")).toString().toLatin1()).size();
        logged.answers += record.value(QStringLiteral("answer")).toString().isEmpty() ? 0 : 1;
    }
    return logged;
}

void sendFullProgram(benchmark::State& state)
{
    ProgramHome home;
    if (!home.build()) {
        state.SkipWithError(qPrintable(home.error));
        return;
    }

    QTemporaryDir signDir;
    const QString link = signDir.filePath(QStringLiteral("sign"));
    const QString log = signDir.filePath(QStringLiteral("sign.log"));
    QProcess sign;
    if (!startBenchSign(sign, link, kSerial, state.range(0), {QStringLiteral("--log"), log})) {
        state.SkipWithError("virtualsign did not start");
        return;
    }

    auto* port = new CountingPort;
    SignLink signLink(std::unique_ptr<SignPort>(port), std::make_unique<SystemClock>());
    useDevice(signLink, link);

    // The send as the editor takes it: a snapshot of the program, its animation codes and random lists.
    SignChoice choice;
    choice.chooseTargets({kSerial}, false);
    const SendRequest taken =
        SendRequest::make(home.dir.path(), home.store, ProgramKind::Normal, SendType::ProgramWithSettings, choice);
    HomeTransferSource source(taken.animationCodes, taken.randomLists);
    ProgramTransfer transfer(signLink, source);

    const IniFile ini(home.iniPath());
    const WorkingHours hours = WorkingHours::load(ini);

    double totalMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        SendSettings settings;
        settings.brightnessCode = Brightness::code(ProgramKind::Normal, 0);
        settings.workingHoursPayload = hours.workingHoursPayload();
        settings.switchOffPayload = hours.switchOffPayload();
        settings.switchOnPayload = hours.switchOnPayload();
        ProgramTransfer::Request request;
        request.store = taken.snapshot.get();
        request.program = ProgramKind::Normal;
        request.settings = settings;
        request.targets = {kSerial};
        request.masterPayload = QStringLiteral("00000-0000");
        request.randomAnswer = 2;

        port->reset();
        QFile::resize(log, 0);
        QElapsedTimer timer;
        timer.start();
        const TransferReport report = transfer.SendRecord(request);
        totalMs = double(timer.nsecsElapsed()) / 1e6;
        if (!report.ok()) {
            state.SkipWithError(qPrintable(report.summary()));
            break;
        }
        state.SetIterationTime(totalMs / 1000.0);

        const double lineMs = double(port->written + port->readBytes) / kLineBytesPerMs;
        floorMs = lineMs + double(SignLink::kOpenPause * port->opens) + double(SignLink::kF0Pause * port->writtenF0);
        state.counters["total_ms"] = totalMs;
        state.counters["floor_ms"] = floorMs;
        state.counters["ratio"] = totalMs / floorMs;
        state.counters["line_ms"] = lineMs;
        state.counters["written"] = double(port->written);
        state.counters["read"] = double(port->readBytes);
        state.counters["f0"] = double(port->writtenF0);
        state.counters["transactions"] = double(port->opens);
        state.counters["open_ms"] = double(port->openNs) / 1e6;
        state.counters["close_ms"] = double(port->closeNs) / 1e6;
        state.counters["write_ms"] = double(port->writeNs) / 1e6;

        // The sign logs a frame's loose ends after a second of quiet.
        QThread::msleep(1500);
        const Logged sign = logged(log);
        state.counters["sign_bytes"] = double(sign.bytes);
        // Request-answer turnarounds, each held by the adapter.
        state.counters["answers"] = double(sign.answers);
        state.counters["over_floor_ms"] = totalMs - floorMs;
    }
    sign.terminate();
    sign.waitForFinished(3000);
}
BENCHMARK(sendFullProgram)
    ->ArgName("answer_delay_ms")
    ->Arg(16)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void saveProgramFile(benchmark::State& state)
{
    ProgramHome home;
    const QString path = home.programFile();
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(home.error));
        return;
    }
    const ProgramFileContext context = home.context();
    QString error;
    for (auto _ : state) {
        if (!ProgramFile::save(path, home.store, ProgramKind::Normal, context, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["items"] = home.store.itemCount(ProgramKind::Normal);
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(saveProgramFile)->Unit(benchmark::kMillisecond);

void openProgramFile(benchmark::State& state)
{
    ProgramHome home;
    const QString path = home.programFile();
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(home.error));
        return;
    }
    QString error;
    if (!ProgramFile::save(path, home.store, ProgramKind::Normal, home.context(), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // Arg 1: the text items' bitmap files are not there yet, as in another
    // home; arg 0: they are, as when a program is opened again.
    const bool fresh = state.range(0) != 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            const QStringList bitmaps = QDir(home.dir.path()).entryList({QStringLiteral("Texte.*.bmp")}, QDir::Files);
            for (const QString& bitmap : bitmaps)
                QFile::remove(QDir(home.dir.path()).filePath(bitmap));
            state.ResumeTiming();
        }
        ProgramStore store;
        ProgramFileContext context = home.context();
        if (!ProgramFile::open(path, store, ProgramKind::Normal, context, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        if (store.itemCount(ProgramKind::Normal) != ProgramStore::kNormalLimit) {
            state.SkipWithError("the program did not open whole");
            break;
        }
    }
    state.counters["items"] = ProgramStore::kNormalLimit;
}
BENCHMARK(openProgramFile)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
