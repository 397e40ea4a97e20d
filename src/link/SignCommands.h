#pragma once

#include <QByteArray>
#include <QDateTime>

// The command bytes of the command frames and the payloads that belong to
// the link itself. Program data, brightness, working hours and special
// periods build their payloads where their rules live.
namespace SignCommands {

enum Command : quint8 {
    SetMaster = 0xA0,
    ReadCounter = 0xA2,
    DriverStyle = 0xA3,
    ServiceToAll = 0xA4,
    SwitchOffTime = 0xA5,
    SwitchOnTime = 0xA6,
    WriteSystemOptions = 0xA8,
    ReadSystemOptions = 0xA9,
    Rotation = 0xAB,
    RandomPlay = 0xAC,
    SynchroniseRandom = 0xAD,
    SetClock = 0xDA,
    WorkingHours = 0xDB,
    BrightnessNormal = 0xDC,
    SpecialPeriods = 0xDD,
    BrightnessSpecial = 0xDE,
    Outline = 0xE0,
    TemperatureCorrection = 0xE1,
    RandomList = 0xF8,
};

// The clock: seconds in BCD, the last three digits of the year, month, day,
// day of the week (1 Monday .. 7 Sunday), hour and minute as ASCII digits.
QByteArray clockPayload(const QDateTime& localTime);

// value, value: a single value byte followed by its checksum.
QByteArray singleValue(quint8 value);
QByteArray outlinePayload(int outline);
QByteArray synchroniseRandomPayload(bool synchronise, bool random);
// -10 to 10 as a two's-complement byte.
QByteArray temperaturePayload(int correction);
// DM13 (0) or 595 (1), sent as style + 1.
QByteArray driverStylePayload(int style);
// The rotation choice 0, 1 or 2; choice 2 travels as angle code 3.
quint8 rotationAngleCode(int choice);

// The four system options and their order on the wire.
struct SystemOptions
{
    quint8 summerTime = 0;
    quint8 maxBright = 1;
    quint8 mode = 2;
    quint8 month = 6;

    QByteArray bytes() const;
    static SystemOptions fromBytes(const QByteArray& four);
    bool operator==(const SystemOptions& o) const
    {
        return summerTime == o.summerTime && maxBright == o.maxBright && mode == o.mode && month == o.month;
    }
};

// Mode 2 counts the months left from the sign's counter.
quint8 monthFromCounter(int counter);

constexpr int kTemperatureMin = -10;
constexpr int kTemperatureMax = 10;

// The radio service sequence of the contact window: two header bytes, the
// command byte and four ASCII characters, written raw twelve times.
const QByteArray kRadioServiceSequence("\x5A\xA5\x3C" "RFCH", 7);
constexpr int kRadioServiceRepeats = 12;

} // namespace SignCommands
