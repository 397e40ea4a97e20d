#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QReadWriteLock>
#include <functional>
#include <memory>

class DeviceMap;
class DiagnosticLog;
class SignLink;
class SignPort;

// Finds the transmitter that reaches a sign: with one transmitter present it
// is taken at once; with several, each is asked in parallel for the sign's
// version and the one that answered is taken. The transmitter found for a
// sign stays known for the run, so the next discovery for that sign takes it
// without asking again.
//
// Each call gets all it needs (the sign, the link's lock folder and command)
// and the probes share nothing with it, so the send's thread and a window
// may discover at the same time. The ports known are kept under a lock.
class PortDiscovery : public QObject
{
    Q_OBJECT
public:
    using PortFactory = std::function<std::unique_ptr<SignPort>()>;
    struct KnownPort
    {
        QString serial;     // the sign that answered there
        QString deviceName; // the transmitter
        QString port;
        bool operator==(const KnownPort& other) const
        {
            return serial == other.serial && deviceName == other.deviceName && port == other.port;
        }
    };

    static constexpr int kGroupLimitMs = 1000;
    static constexpr int kUiWaitMs = 1200;
    static constexpr int kProbeAttempts = 3;
    static constexpr int kProbeAttemptMs = 300;

    PortDiscovery(const DeviceMap& devices, PortFactory portFactory, DiagnosticLog* log, QString iniPath,
                  QObject* parent = nullptr);

    // Sets the link's port to the transmitter that reaches serial; true when one was taken.
    bool discover(const QString& serial, SignLink& link);
    // Before a command to one sign: discovers, unless the link's port is chosen by hand.
    void discoverFor(const QString& serial, SignLink& link);
    QList<KnownPort> KnownPorts() const;
    // The serial devices discovery chooses from; the port settings window offers their ports.
    const DeviceMap& devices() const { return m_devices; }

    // Asks one port for the version of the sign serial (on a worker thread);
    // true when the sign answered there. A port another program holds
    // (PortLock) is left alone; portHeld: the caller's program holds it already.
    struct Probe
    {
        QString serial;
        QString deviceName;
        QString port;
        qint64 deadlineMs = kGroupLimitMs;
        bool portHeld = false;
        QString lockFolder;  // the default folder when empty
        QString commandText; // what the probe's port lock says
    };
    static bool ProbePort(const Probe& probe, const PortFactory& ports, DiagnosticLog* log);

Q_SIGNALS:
    // The port settings window follows the port taken.
    void portTaken(int portNumber, const QString& portName);

private:
    void UsePort(SignLink& link, const QString& port);
    void remember(const KnownPort& found);
    void log(const QString& tag, const QString& line) const;

    const DeviceMap& m_devices;
    PortFactory m_portFactory;
    DiagnosticLog* m_log;
    QString m_iniPath;
    mutable QReadWriteLock m_lock;
    QList<KnownPort> m_knownPorts;
};
