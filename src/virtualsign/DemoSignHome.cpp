/*
 * Ties the demonstration sign to one fixed serial and an in-process device path. It recognises
 * that sign from a serial or a port name typed by hand, and it manages the sign's private folder
 * and log under a Home. The static members need no home. The folder and log members derive their
 * paths from m_home.
 */
#include "DemoSignHome.h"

#include "InProcessSign.h"
#include "PortChoice.h"
#include "SerialNumber.h"

#include <QDir>
#include <QFile>

namespace {

const QString kFolder = QStringLiteral("Demo");

} // namespace

DemoSignHome::DemoSignHome(const Home& home)
    : m_home(home)
{
}

QString DemoSignHome::serial()
{
    return QStringLiteral("XA099-9999");
}

bool DemoSignHome::isDemo(const QString& serial)
{
    // Both sides are compared after SerialNumber::canonical, so any form it maps to the demo
    // serial matches.
    return SerialNumber::canonical(serial.trimmed()) == DemoSignHome::serial();
}

QString DemoSignHome::devicePath()
{
    return PortChoice::inProcessPath(serial());
}

bool DemoSignHome::isNamedBy(const QString& port)
{
    const QString name = port.trimmed();
    if (name.compare(QLatin1String("demo"), Qt::CaseInsensitive) == 0)
        return true;
    // The in-process path of an empty serial serves as the prefix. Whatever follows the prefix
    // must be the demo serial.
    const QString prefix = PortChoice::inProcessPath(QString());
    return name.startsWith(prefix, Qt::CaseInsensitive) && isDemo(name.mid(prefix.size()));
}

std::shared_ptr<InProcessSign> DemoSignHome::newSign()
{
    return std::make_shared<InProcessSign>(QStringList{serial()});
}

QString DemoSignHome::folder() const
{
    return m_home.file(kFolder);
}

QString DemoSignHome::logPath() const
{
    return QDir(folder()).filePath(QStringLiteral("sign.log"));
}

bool DemoSignHome::makeFolder(QString* error) const
{
    // The permissions are set only after mkpath succeeds, and a failure of either step reports the
    // folder in native separators.
    if (QDir().mkpath(folder()) &&
        QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return true;
    if (error)
        *error = QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(folder()));
    return false;
}

void DemoSignHome::removeFolder() const
{
    QFile::remove(logPath());
    // QDir::rmdir removes only an empty directory, so the folder stays if anything besides the log
    // remains.
    QDir(m_home.dir()).rmdir(kFolder);
}
