/*
 * Builds the sign link crossctl's commands share, with its log, device map, port factory and
 * discovery, all under the context's home folder. The port comes from the home's ini settings
 * unless --port names one, which is then marked as chosen by hand; with --port demo an in-process
 * sign is started here and stopped at destruction.
 */
#include "CliLink.h"

#include "DemoSignHome.h"
#include "DeviceMap.h"
#include "DiagnosticLog.h"
#include "Home.h"
#include "InProcessSign.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PortDiscovery.h"
#include "SignLink.h"

#include <QDir>

// Members are built in declaration order, which each initialiser relies on: the factory needs
// m_demo, and the link takes a port from the factory.
CliLink::CliLink(const CommandLine::Context& context)
    : m_context(context)
    , m_log(std::make_unique<DiagnosticLog>(QDir(context.home).filePath(QStringLiteral("log"))))
    , m_devices(std::make_unique<SystemDeviceMap>())
    , m_demo(DemoSignHome::isNamedBy(context.port) ? DemoSignHome::newSign() : nullptr)
    , m_ports(m_demo ? SignPortFactory(m_demo, DemoSignHome::devicePath()) : SignPortFactory())
    , m_link(std::make_unique<SignLink>(m_ports.make(), std::make_unique<SystemClock>()))
    , m_discovery(std::make_unique<PortDiscovery>(*m_devices, m_ports, m_log.get(), iniPath()))
{
    const IniFile ini(iniPath());
    PortChoice choice;
    // Port number 1 when the settings hold none.
    choice.portNumber = ini.readInt(QStringLiteral("system"), QStringLiteral("commport"), 1);
    choice.devicePath =
        PortChoice::storedPath(ini.readString(QStringLiteral("system"), QStringLiteral("commpath")), context.home);
    m_stored = choice;
    if (!context.port.isEmpty()) {
        // With demo the given word is replaced by the demo sign's own device path.
        choice.devicePath = m_demo ? DemoSignHome::devicePath() : context.port;
        choice.manual = true;
    }
    m_link->setPortChoice(choice);
    if (m_demo)
        startDemo();
}

CliLink::~CliLink()
{
    if (m_demo)
        m_demo->stop();
}

void CliLink::startDemo()
{
    const DemoSignHome demo{Home(m_context.home)};
    QString error;
    // Not running, the sign answers nothing: every exchange then fails and says so.
    if (!demo.makeFolder(&error) || !m_demo->start(demo.logPath(), &error))
        m_context.err << "crossctl: the demonstration sign cannot start: " << CommandLine::printable(error) << '\n';
}

QString CliLink::iniPath() const
{
    return QDir(m_context.home).filePath(QStringLiteral("vivizudu.ini"));
}

void CliLink::discoverFor(const QString& serial)
{
    m_discovery->discoverFor(serial, *m_link);
}
