#pragma once

#include "CommandLine.h"
#include "PortChoice.h"

#include <memory>

class DeviceMap;
class DiagnosticLog;
class PortDiscovery;
class SignLink;

// The link as crossctl uses it: the port from --port, or from the home's
// settings with discovery for the commands that address one sign.
class CliLink
{
public:
    explicit CliLink(const CommandLine::Context& context);
    ~CliLink();

    SignLink& link() { return *m_link; }
    // The port of the home's settings, before --port chose one for this run only.
    const PortChoice& storedPortChoice() const { return m_stored; }
    QString iniPath() const;
    // Finds the transmitter that reaches serial, unless a port is chosen by hand.
    void discoverFor(const QString& serial);

private:
    const CommandLine::Context& m_context;
    std::unique_ptr<DiagnosticLog> m_log;
    std::unique_ptr<DeviceMap> m_devices;
    std::unique_ptr<SignLink> m_link;
    std::unique_ptr<PortDiscovery> m_discovery;
    PortChoice m_stored;
};
