#pragma once

#include "CommandLine.h"
#include "PortChoice.h"
#include "SignPortFactory.h"

#include <memory>

class DeviceMap;
class DiagnosticLog;
class InProcessSign;
class PortDiscovery;
class SignLink;

// The link as crossctl uses it: the port from --port, or from the home's
// settings with discovery for the commands that address one sign.
//
// "--port demo" reaches the demonstration sign inside crossctl instead: a
// sign just switched on for each run, whose records go to the home's demo
// log as the editor's demonstration sign's do. The home's settings and
// device list are left as they are.
class CliLink
{
public:
    explicit CliLink(const CommandLine::Context& context);
    // Settles the demonstration sign, so that its log holds every record, and switches it off.
    ~CliLink();

    SignLink& link() { return *m_link; }
    // The port of the home's settings, before --port chose one for this run only.
    const PortChoice& storedPortChoice() const { return m_stored; }
    QString iniPath() const;
    // Finds the transmitter that reaches serial, unless a port is chosen by hand.
    void discoverFor(const QString& serial);

private:
    void startDemo();

    const CommandLine::Context& m_context;
    std::unique_ptr<DiagnosticLog> m_log;
    std::unique_ptr<DeviceMap> m_devices;
    std::shared_ptr<InProcessSign> m_demo; // with --port demo only
    SignPortFactory m_ports;
    std::unique_ptr<SignLink> m_link;
    std::unique_ptr<PortDiscovery> m_discovery;
    PortChoice m_stored;
};
