#include "PortDiscovery.h"

#include "DeviceMap.h"
#include "DiagnosticLog.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PortLock.h"
#include "SignLink.h"
#include "SignPort.h"
#include "StuffedFrame.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QThread>
#include <QtConcurrent>

PortDiscovery::PortDiscovery(const DeviceMap& devices, PortFactory portFactory, DiagnosticLog* log, QString iniPath,
                             QObject* parent)
    : QObject(parent)
    , m_devices(devices)
    , m_portFactory(std::move(portFactory))
    , m_log(log)
    , m_iniPath(std::move(iniPath))
{
}

void PortDiscovery::log(const QString& tag, const QString& line) const
{
    if (m_log)
        m_log->write(tag, line);
}

QList<PortDiscovery::KnownPort> PortDiscovery::KnownPorts() const
{
    QReadLocker lock(&m_lock);
    return m_knownPorts;
}

void PortDiscovery::remember(const KnownPort& found)
{
    QWriteLocker lock(&m_lock);
    for (KnownPort& known : m_knownPorts) {
        if (known.serial == found.serial) {
            known = found;
            return;
        }
    }
    m_knownPorts.append(found);
}

void PortDiscovery::discoverFor(const QString& serial, SignLink& link)
{
    if (!link.portChoice().discoveryWanted())
        return;
    discover(serial, link);
}

bool PortDiscovery::discover(const QString& serial, SignLink& link)
{
    const QList<SerialDevice> devices = m_devices.devices();
    QStringList names;
    for (const SerialDevice& device : devices)
        names << device.name;
    log(QStringLiteral("1_"), names.join(QLatin1Char(' ')));

    QList<SerialDevice> candidates;
    for (const SerialDevice& device : devices) {
        if (!device.name.split(QLatin1Char('\\')).value(2).contains(QLatin1String("VCP")))
            continue;
        log(QStringLiteral("1_"), device.port);
        candidates.append(device);
    }
    // The transmitter that answered for this sign, still where it was: no need to ask again.
    for (const KnownPort& known : KnownPorts()) {
        if (known.serial != serial)
            continue;
        for (const SerialDevice& device : std::as_const(candidates)) {
            if (known.deviceName == device.name && known.port.compare(device.port, Qt::CaseInsensitive) == 0) {
                log(QStringLiteral("1_"), device.name + QLatin1Char('=') + device.port);
                UsePort(link, device.port);
                return true;
            }
        }
    }

    if (candidates.isEmpty())
        return false;
    if (candidates.size() == 1) {
        remember({serial, candidates.first().name, candidates.first().port});
        UsePort(link, candidates.first().port);
        return true;
    }

    QElapsedTimer timer;
    timer.start();
    // The probes get copies of what they need: one still running after the
    // wait touches nothing of this call or of this object.
    QList<QFuture<bool>> jobs;
    for (const SerialDevice& candidate : std::as_const(candidates)) {
        Probe probe;
        probe.serial = serial;
        probe.deviceName = candidate.name;
        probe.port = candidate.port;
        probe.deadlineMs = kGroupLimitMs;
        probe.portHeld = link.holdsPort(candidate.port);
        probe.lockFolder = link.lockFolder();
        probe.commandText = link.commandText();
        jobs << QtConcurrent::run([probe, ports = m_portFactory, log = m_log] { return ProbePort(probe, ports, log); });
    }
    // The window stays responsive while the probes run.
    auto allDone = [&jobs] {
        for (const QFuture<bool>& job : jobs) {
            if (!job.isFinished())
                return false;
        }
        return true;
    };
    while (!allDone() && timer.elapsed() < kUiWaitMs)
        link.clock().processEvents(5);

    // The first transmitter, in the system's order, that answered for the sign.
    for (int i = 0; i < jobs.size(); ++i) {
        if (jobs.at(i).isFinished() && jobs.at(i).result()) {
            remember({serial, candidates.at(i).name, candidates.at(i).port});
            UsePort(link, candidates.at(i).port);
            return true;
        }
    }
    return false;
}

bool PortDiscovery::ProbePort(const Probe& probe, const PortFactory& ports, DiagnosticLog* log)
{
    auto note = [log](const QString& line) {
        if (log)
            log->write(QStringLiteral("2"), line);
    };
    const QString name = probe.deviceName;
    const QString port = probe.port;
    note(name + QLatin1Char('-') + port);
    QElapsedTimer timer;
    timer.start();
    // A port another program is sending through is not asked: the question
    // would land in the middle of its send. Discovery goes on without it.
    PortLock lock(port, probe.lockFolder.isEmpty() ? PortLock::defaultFolder() : probe.lockFolder);
    QString busy;
    if (!probe.portHeld && lock.acquire(probe.commandText, nullptr, 0, &busy) == PortLock::Outcome::HeldElsewhere) {
        note(name + QLatin1Char('-') + port + QStringLiteral(": ") + busy);
        return false;
    }
    std::unique_ptr<SignPort> device = ports();
    QString error;
    if (!device->open(port, &error))
        return false;
    device->clear(true);
    const QByteArray frame =
        StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, probe.serial.toLatin1(), StuffedFrame::kVersion);
    const qint64 remainingMs = probe.deadlineMs;
    for (int attempt = 0; attempt < kProbeAttempts && timer.elapsed() < remainingMs; ++attempt) {
        for (qsizetype i = 0; i < frame.size(); ++i) {
            // What came before the frame was whole is no answer to it.
            if (i == frame.size() - 1)
                device->clear(false);
            device->writeByte(frame.at(i));
        }
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() <= kProbeAttemptMs && timer.elapsed() < remainingMs) {
            if (device->bytesAvailable() >= StuffedFrame::kVersionAnswerSize) {
                const QByteArray answer = device->read(48);
                // From the sign asked, to this question: not a stale answer of another.
                const bool valid =
                    StuffedFrame::AnswersFrame(answer, frame) && answer.back() == StuffedFrame::kDelimiter;
                if (valid) {
                    device->close();
                    return true;
                }
                break; // not valid: the next attempt
            }
            device->waitForData(1);
        }
    }
    device->close();
    return false;
}

void PortDiscovery::UsePort(SignLink& link, const QString& port)
{
    PortChoice choice = link.portChoice();
    choice.portName = port;
    const int number = PortChoice::numberOfName(choice.portName);
    // A port without a number (a device path) is reached by its name alone.
    if (number > 0)
        choice.portNumber = number;
    link.setPortChoice(choice);
    Q_EMIT portTaken(choice.portNumber, choice.portName);
    if (number > 0 && IniFile::isWritable(m_iniPath))
        IniFile(m_iniPath).writeInt(QStringLiteral("system"), QStringLiteral("commport"), number);
}
