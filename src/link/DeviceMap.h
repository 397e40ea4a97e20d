#pragma once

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
    QList<SerialDevice> devices() const override;
};
