#pragma once

#include "DeviceMap.h"

// A serial-device map that lists what a test puts in it.
class FixedDeviceMap : public DeviceMap
{
public:
    QList<SerialDevice> list;
    QList<SerialDevice> devices() const override { return list; }
};
