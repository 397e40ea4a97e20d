#pragma once

#include "PortChoice.h"

#include <QList>
#include <QString>

// One serial device the system lists: a name that says what kind of device it
// is ("\Device\VCP0" for a USB transmitter) and the port it is reached by.
struct SerialDevice
{
    QString name;
    QString port;
};

// The serial devices present; tests present transmitters of their own.
class DeviceMap
{
public:
    virtual ~DeviceMap() = default;
    virtual QList<SerialDevice> devices() const = 0;
};

// The devices of the system: an FTDI adapter (vendor 0x0403) is a transmitter.
class SystemDeviceMap : public DeviceMap
{
public:
    // A port as the system lists it.
    struct ListedPort
    {
        QString portName;       // "COM12", "ttyUSB0"
        QString systemLocation; // "\\.\COM12", "/dev/ttyUSB0"
        int vendor = -1;        // the USB vendor id; -1 for none
    };

    QList<SerialDevice> devices() const override;
    // The ports as devices, in the system's order: on Windows reached by
    // their name (COM12), elsewhere by their device file.
    static QList<SerialDevice> devicesOf(const QList<ListedPort>& ports, PortSystem system = PortChoice::kHostSystem);
};
