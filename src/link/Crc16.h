#pragma once

#include <QByteArray>
#include <QtGlobal>

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final
// XOR. Protects the stuffed frames of the version query and the upgrade.
quint16 Crc16(const QByteArray& bytes);
