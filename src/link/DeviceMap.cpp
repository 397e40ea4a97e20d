/*
 * Lists the system's serial ports and names each by kind, counting transmitters and other ports
 * separately in the order given; tests call devicesOf() directly with ports of their own.
 */
#include "DeviceMap.h"

#include <QSerialPortInfo>

namespace {
constexpr int kFtdiVendor = 0x0403;
}

QList<SerialDevice> SystemDeviceMap::devices() const
{
    QList<ListedPort> listed;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        listed.append(
            {info.portName(), info.systemLocation(), info.hasVendorIdentifier() ? int(info.vendorIdentifier()) : -1});
    return devicesOf(listed);
}

QList<SerialDevice> SystemDeviceMap::devicesOf(const QList<ListedPort>& ports, PortSystem system)
{
    QList<SerialDevice> list;
    int transmitters = 0;
    int others = 0;
    for (const ListedPort& port : ports) {
        const bool transmitter = port.vendor == kFtdiVendor;
        // Example: ports COM3, a transmitter COM12 and COM4 become Serial0, VCP0 and Serial1.
        const QString name = transmitter ? QStringLiteral("\\Device\\VCP%1").arg(transmitters++)
                                         : QStringLiteral("\\Device\\Serial%1").arg(others++);
        // The name, not only its number: USB adapters are COM10 and above.
        list.append({name, system == PortSystem::Windows ? port.portName : port.systemLocation});
    }
    return list;
}
