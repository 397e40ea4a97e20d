/*
 * Builds frame bytes by concatenation: body() puts the record start, address and command before
 * the payload, and frame() wraps a body in the preamble and the final end.
 */
#include "CommandFrame.h"

namespace CommandFrame {

QByteArray address(const QString& serial)
{
    QByteArray bytes;
    bytes.reserve(serial.size());
    for (const QChar c : serial)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}

QByteArray body(const QString& serial, quint8 command, const QByteArray& payload)
{
    return kRecordStart + address(serial) + char(command) + payload;
}

QByteArray frame(const QByteArray& body)
{
    return kPreamble + body + kEnd;
}

quint8 checksum(const QByteArray& bytes)
{
    quint8 sum = 0;
    for (const char b : bytes)
        sum = quint8(sum + quint8(b));
    return sum;
}

QByteArray withChecksum(const QByteArray& payload)
{
    return payload + char(checksum(payload));
}

quint8 expectedEcho(const QByteArray& body)
{
    const qsizetype n = body.size();
    const auto at = [&](qsizetype fromEnd) { return n >= fromEnd ? quint8(body.at(n - fromEnd)) : quint8(0); };
    // Example: for a body ending 0xA3 0x05 0x05, at(3) is 0xA3, so the result is the last byte,
    // 0x05; an offset past the start reads 0.
    if (at(3) == 0xA3 || at(3) == 0xAB || at(4) == 0xAD)
        return at(1);
    return kAck;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace CommandFrame
