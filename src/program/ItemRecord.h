#pragma once

#include "TheAnimationData.h"

#include <QByteArray>
#include <QString>

// The bytes of one program item as the sign receives it: FF 00, address,
// item number, date window, Ctimeflag, standby, effects, speed, pause,
// cross option, wire kind, page byte, data, sum, FF 27.
namespace ItemRecord {

constexpr quint8 kDate = 0xF2;
constexpr quint8 kClock = 0xF3;
constexpr quint8 kTemperature = 0xF4;
constexpr quint8 kTextPages = 0xF5;      // up to 8 pages under one item number
constexpr quint8 kTextFirstPages = 0xF6; // the first 8 pages of a longer text
constexpr quint8 kTextMorePages = 0xF7;  // the pages after them, under the next number

struct Fields
{
    quint8 itemNumber = 0;
    QByteArray dateWindow = QByteArray(15, '\0'); // Tanswer
    quint8 ctimeflag = 1;
    bool standby = false; // plays outside opening hours
    quint8 entryEffect = 0;
    quint8 exitEffect = 0;
    quint8 speed = 0;
    quint8 pause = 0;
    quint8 showlab = 0;
    quint8 wireKind = 0;
    quint8 pageByte = 1;
    QByteArray data;
};

// The record with its sum and FF 27.
QByteArray build(const QString& serial, const Fields& fields);
// The byte the sign echoes: the sum of the data.
quint8 sum(const Fields& fields);

// Bit 7 static; with the invert option the speed OR 40, else its low four bits.
quint8 speedByte(const TheAnimationItem& item);
// Text items scroll with effects 3 and 4, sent as FF and FE for both effects.
quint8 textEffect(quint8 effect);

} // namespace ItemRecord
