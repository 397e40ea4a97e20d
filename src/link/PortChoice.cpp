#include "PortChoice.h"

#include <QRegularExpression>

QString PortChoice::path() const
{
    if (!devicePath.isEmpty())
        return devicePath;
    // Names of up to four characters (COM1 to COM9) are reached by number.
    if (!manual && portName.size() > 4)
        return portName;
    return numberedPath(portNumber);
}

QString PortChoice::numberedPath(int number)
{
    if (number < 1 || number > 9)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    return QStringLiteral("/dev/ttyUSB%1").arg(number - 1);
#endif
}

int PortChoice::numberOfName(const QString& name)
{
    static const QRegularExpression com(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?com(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression usb(QStringLiteral("^(?:/dev/)?ttyUSB(\\d+)$"));
    if (const auto m = com.match(name); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto m = usb.match(name); m.hasMatch())
        return m.captured(1).toInt() + 1;
    return 0;
}
