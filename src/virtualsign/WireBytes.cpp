/*
 * Decodes big-endian integers from received bytes and formats bytes as upper-case hexadecimal for
 * the log.
 */
#include "WireBytes.h"

namespace WireBytes {

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | WireBytes::at(bytes, at + i);
    return value;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

} // namespace WireBytes
