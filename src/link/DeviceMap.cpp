#include "DeviceMap.h"

#include <QSerialPortInfo>

namespace {
constexpr quint16 kFtdiVendor = 0x0403;
}

QList<SerialDevice> SystemDeviceMap::devices() const
{
    QList<SerialDevice> list;
    int transmitters = 0;
    int others = 0;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        const bool transmitter = info.hasVendorIdentifier() && info.vendorIdentifier() == kFtdiVendor;
        const QString name = transmitter ? QStringLiteral("\\Device\\VCP%1").arg(transmitters++)
                                         : QStringLiteral("\\Device\\Serial%1").arg(others++);
#ifdef Q_OS_WIN
        list.append({name, info.portName()});
#else
        list.append({name, info.systemLocation()});
#endif
    }
    return list;
}
