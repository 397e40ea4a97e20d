/*
 * Turns a PortChoice and port names into the device paths a serial port opens. path() prefers a
 * typed device path, then a discovered name, then the numbered port. Static helpers convert
 * between COM names, port numbers and the Windows "\\.\" spelling. They also map paths inside a
 * home's Demo folder to the in-process sign's "demo:" name, which no serial port opens.
 */
#include "PortChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kDevicePrefix = QStringLiteral("\\\\.\\");
}

QString PortChoice::path(PortSystem system) const
{
    if (!devicePath.isEmpty())
        return devicePath;
    // Names of up to four characters (COM1 to COM9) are reached by number.
    if (!manual && portName.size() > 4) {
        if (system == PortSystem::Windows && !portName.startsWith(kDevicePrefix))
            return kDevicePrefix + portName;
        return portName;
    }
    return numberedPath(portNumber, system);
}

QString PortChoice::numberedPath(int number, PortSystem system)
{
    // Outside 1 to 9 the result is empty, which path() passes on as "no device".
    if (number < 1 || number > 9)
        return {};
    if (system == PortSystem::Windows)
        return QStringLiteral("COM%1").arg(number);
    // This is the inverse of numberOfName's +1: number 1 gives /dev/ttyUSB0.
    return QStringLiteral("/dev/ttyUSB%1").arg(number - 1);
}

QString PortChoice::comName(const QString& path)
{
    // Matches an optional "\\.\" prefix, "com" in any case, and one to three digits with no
    // leading zero, so "COM0" and "COM1000" name no COM port.
    static const QRegularExpression com(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?com([1-9]\\d{0,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(path);
    return m.hasMatch() ? QStringLiteral("COM") + m.captured(1) : QString();
}

QString PortChoice::openPath(const QString& path, PortSystem system)
{
    if (system != PortSystem::Windows)
        return path;
    const QString name = comName(path);
    // For example "com12" becomes "\\.\COM12", while "/dev/x" or another non-COM name stays as
    // given.
    return name.isEmpty() ? path : kDevicePrefix + name;
}

QString PortChoice::inProcessPath(const QString& serial)
{
    return QStringLiteral("demo:") + serial;
}

bool PortChoice::isInProcessPath(const QString& path)
{
    return path.startsWith(QLatin1String("demo:"));
}

QString PortChoice::storedPath(const QString& devicePath, const QString& home)
{
    if (devicePath.isEmpty() || home.isEmpty())
        return devicePath;
    // Both sides are made absolute against home and cleaned, so a relative "Demo/tty1" and its
    // absolute spelling compare equal. The trailing slash keeps a "Demo2" folder from matching:
    // home "/h" with "Demo/tty1" gives "demo:tty1".
    const QString demoFolder = QDir::cleanPath(QDir(home).absoluteFilePath(QStringLiteral("Demo")));
    const QString path = QDir::cleanPath(QDir(home).absoluteFilePath(devicePath));
    if (path.startsWith(demoFolder + QLatin1Char('/'), Qt::CaseInsensitive))
        return inProcessPath(QFileInfo(path).fileName());
    return devicePath;
}

int PortChoice::numberOfName(const QString& name)
{
    // Unlike comName, any run of digits is accepted here, and a ttyUSB name counts from 1:
    // "ttyUSB0" gives 1.
    static const QRegularExpression com(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?com(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression usb(QStringLiteral("^(?:/dev/)?ttyUSB(\\d+)$"));
    if (const auto m = com.match(name); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto m = usb.match(name); m.hasMatch())
        return m.captured(1).toInt() + 1;
    return 0;
}
