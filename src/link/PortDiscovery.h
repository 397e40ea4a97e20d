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
// version and the one that answers is taken. Transmitters found stay known for
// the run, so the next discovery takes them without asking again.
class PortDiscovery : public QObject
{
    Q_OBJECT
public:
    using PortFactory = std::function<std::unique_ptr<SignPort>()>;
    using KnownPort = QPair<QString, QString>; // device name, port

    static constexpr int kGroupLimitMs = 1000;
    static constexpr int kUiWaitMs = 1200;
    static constexpr int kProbeAttempts = 3;
    static constexpr int kProbeAttemptMs = 300;

    PortDiscovery(const DeviceMap& devices, PortFactory portFactory, DiagnosticLog* log, QString iniPath,
                  QObject* parent = nullptr);

    void SetDeviceSN(const QString& serial) { m_deviceSN = serial; }
    const QString& DeviceSN() const { return m_deviceSN; }

    // Chooses the link's port name and number from the devices present;
    // returns true when a port was taken.
    bool DiscoverPort(SignLink& link);
    // Before a command to one sign: sets DeviceSN to its serial and
    // discovers, unless the link's port is chosen by hand.
    void discoverFor(const QString& serial, SignLink& link);
    QList<KnownPort> KnownPorts() const;
    // The serial devices discovery chooses from; the port settings window offers their ports.
    const DeviceMap& devices() const { return m_devices; }

    // Asks one port for the version of the sign DeviceSN (on a worker thread);
    // true when the sign answered there. A port another program holds
    // (PortLock) is left alone; portHeld: this program holds it already.
    bool ProbePort(const QString& name, const QString& port, qint64 deadlineMs, bool portHeld = false);

Q_SIGNALS:
    // The port settings window follows the port taken.
    void portTaken(int portNumber, const QString& portName);

private:
    void UsePort(SignLink& link);
    void remember(const QString& name, const QString& port);
    void log(const QString& tag, const QString& line) const;

    const DeviceMap& m_devices;
    PortFactory m_portFactory;
    DiagnosticLog* m_log;
    QString m_iniPath;
    QString m_deviceSN;
    // The link's lock folder and command, for the probes' port locks.
    QString m_lockFolder;
    QString m_commandText;
    mutable QReadWriteLock m_lock;
    QList<KnownPort> m_knownPorts;
};
