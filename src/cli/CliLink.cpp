#include "CliLink.h"

#include "DeviceMap.h"
#include "DiagnosticLog.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PortDiscovery.h"
#include "QtSignPort.h"
#include "SignLink.h"

#include <QDir>

CliLink::CliLink(const CommandLine::Context& context)
    : m_context(context)
    , m_log(std::make_unique<DiagnosticLog>(QDir(context.home).filePath(QStringLiteral("log"))))
    , m_devices(std::make_unique<SystemDeviceMap>())
    , m_link(std::make_unique<SignLink>(std::make_unique<QtSignPort>(), std::make_unique<SystemClock>()))
    , m_discovery(std::make_unique<PortDiscovery>(
          *m_devices, [] { return std::make_unique<QtSignPort>(); }, m_log.get(), iniPath()))
{
    const IniFile ini(iniPath());
    PortChoice choice;
    choice.portNumber = ini.readInt(QStringLiteral("system"), QStringLiteral("commport"), 1);
    choice.devicePath =
        PortChoice::storedPath(ini.readString(QStringLiteral("system"), QStringLiteral("commpath")), context.home);
    m_stored = choice;
    if (!context.port.isEmpty()) {
        choice.devicePath = context.port;
        choice.manual = true;
    }
    m_link->setPortChoice(choice);
}

CliLink::~CliLink() = default;

QString CliLink::iniPath() const
{
    return QDir(m_context.home).filePath(QStringLiteral("vivizudu.ini"));
}

void CliLink::discoverFor(const QString& serial)
{
    m_discovery->discoverFor(serial, *m_link);
}
