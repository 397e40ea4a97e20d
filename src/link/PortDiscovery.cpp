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

void PortDiscovery::remember(const QString& name, const QString& port)
{
    QWriteLocker lock(&m_lock);
    for (KnownPort& known : m_knownPorts) {
        if (known.first == name) {
            known.second = port;
            return;
        }
    }
    m_knownPorts.append({name, port});
}

void PortDiscovery::discoverFor(const QString& serial, SignLink& link)
{
    if (!link.portChoice().discoveryWanted())
        return;
    SetDeviceSN(serial);
    DiscoverPort(link);
}

bool PortDiscovery::DiscoverPort(SignLink& link)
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
        bool known = false;
        {
            QReadLocker lock(&m_lock);
            for (const KnownPort& entry : std::as_const(m_knownPorts))
                known = known ||
                        (entry.first == device.name && entry.second.compare(device.port, Qt::CaseInsensitive) == 0);
        }
        if (known) {
            // Still where it was: no need to ask again.
            UsePort(link);
            log(QStringLiteral("1_"), device.name + QLatin1Char('=') + device.port);
            return true;
        }
        candidates.append(device);
    }

    if (candidates.isEmpty())
        return false;
    if (candidates.size() == 1) {
        remember(candidates.first().name, candidates.first().port);
        UsePort(link);
        return true;
    }

    QElapsedTimer timer;
    timer.start();
    const qint64 deadline = kGroupLimitMs;
    m_lockFolder = link.lockFolder();
    m_commandText = link.commandText();
    QList<QFuture<bool>> jobs;
    for (const SerialDevice& candidate : std::as_const(candidates)) {
        const bool held = link.holdsPort(candidate.port);
        jobs << QtConcurrent::run([this, candidate, deadline, timer, held] {
            return ProbePort(candidate.name, candidate.port, deadline - timer.elapsed(), held);
        });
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

    if (KnownPorts().isEmpty())
        return false;
    UsePort(link);
    return true;
}

bool PortDiscovery::ProbePort(const QString& name, const QString& port, qint64 remainingMs, bool portHeld)
{
    log(QStringLiteral("2"), name + QLatin1Char('-') + port);
    QElapsedTimer timer;
    timer.start();
    // A port another program is sending through is not asked: the question
    // would land in the middle of its send. Discovery goes on without it.
    PortLock lock(port, m_lockFolder.isEmpty() ? PortLock::defaultFolder() : m_lockFolder);
    QString busy;
    if (!portHeld && lock.acquire(m_commandText, nullptr, 0, &busy) == PortLock::Outcome::HeldElsewhere) {
        log(QStringLiteral("2"), name + QLatin1Char('-') + port + QStringLiteral(": ") + busy);
        return false;
    }
    std::unique_ptr<SignPort> device = m_portFactory();
    QString error;
    if (!device->open(port, &error))
        return false;
    device->clear(true);
    const QByteArray frame =
        StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, m_deviceSN.toLatin1(), StuffedFrame::kVersion);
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
                    remember(name, port);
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

void PortDiscovery::UsePort(SignLink& link)
{
    const QList<KnownPort> known = KnownPorts();
    if (known.isEmpty())
        return;
    PortChoice choice = link.portChoice();
    choice.portName = known.first().second;
    const int number = PortChoice::numberOfName(choice.portName);
    // A port without a number (a device path) is reached by its name alone.
    if (number > 0)
        choice.portNumber = number;
    link.setPortChoice(choice);
    Q_EMIT portTaken(choice.portNumber, choice.portName);
    if (number > 0 && IniFile::isWritable(m_iniPath))
        IniFile(m_iniPath).writeInt(QStringLiteral("system"), QStringLiteral("commport"), number);
}
