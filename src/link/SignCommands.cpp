/*
 * Builds the payload bytes that the link's commands carry: the clock in its mixed BCD and ASCII
 * layout, one-byte settings followed by their checksum, and the rotation angle code. It also
 * converts the four system options to and from their wire order, and turns the sign's counter into
 * the months left.
 */
#include "SignCommands.h"

#include "CommandFrame.h"

namespace SignCommands {

namespace {

// Pads to two ASCII digits, so 7 becomes "07"; a larger number keeps all its digits.
QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

} // namespace

QByteArray clockPayload(const QDateTime& localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    QByteArray payload;
    const int seconds = time.second();
    // Seconds as packed BCD in one byte: 45 gives 0x45.
    payload.append(char((seconds / 10) << 4 | (seconds % 10)));
    // Padded to four digits, then digits two to four are kept, so a four-digit year drops its
    // first digit.
    payload.append(QByteArray::number(date.year()).rightJustified(4, '0').mid(1, 3));
    payload.append(twoDigits(date.month()));
    payload.append(twoDigits(date.day()));
    payload.append(char('0' + date.dayOfWeek())); // Qt counts Monday 1 to Sunday 7 too
    payload.append(twoDigits(time.hour()));
    payload.append(twoDigits(time.minute()));
    return payload;
}

QByteArray singleValue(quint8 value)
{
    return CommandFrame::withChecksum(QByteArray(1, char(value)));
}

QByteArray outlinePayload(int outline)
{
    return singleValue(quint8(outline));
}

QByteArray synchroniseRandomPayload(bool synchronise, bool random)
{
    QByteArray payload;
    payload.append(char(synchronise ? 1 : 0)).append(char(random ? 1 : 0));
    return CommandFrame::withChecksum(payload);
}

QByteArray temperaturePayload(int correction)
{
    // Goes through qint8 so that a negative correction becomes its two's-complement byte: -3 goes
    // out as 0xFD.
    return singleValue(quint8(qint8(correction)));
}

QByteArray driverStylePayload(int style)
{
    return singleValue(quint8(style + 1));
}

quint8 rotationAngleCode(int choice)
{
    return choice == 2 ? 3 : quint8(choice);
}

QByteArray SystemOptions::bytes() const
{
    QByteArray four;
    four.append(char(summerTime)).append(char(maxBright)).append(char(mode)).append(char(month));
    return four;
}

SystemOptions SystemOptions::fromBytes(const QByteArray& four)
{
    SystemOptions options;
    // With fewer than four bytes, the defaults 0, 1, 2, 6 stay; bytes past the fourth are ignored.
    if (four.size() >= 4) {
        options.summerTime = quint8(four.at(0));
        options.maxBright = quint8(four.at(1));
        options.mode = quint8(four.at(2));
        options.month = quint8(four.at(3));
    }
    return options;
}

quint8 monthFromCounter(int counter)
{
    // Counter 3912 gives 1 and each 30 counts below it adds a month, so 3882 gives 2; from 1422
    // down the result stays at the cap of 84.
    if (counter > 3912)
        return 0;
    return quint8(qMin((3912 - counter) / 30 + 1, 84));
}

} // namespace SignCommands
