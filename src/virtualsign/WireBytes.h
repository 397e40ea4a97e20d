#pragma once

#include <QByteArray>
#include <QString>

// Reading the bytes of what the PC sent, as the sign's side decodes and logs them.
namespace WireBytes {

inline quint8 at(const QByteArray& bytes, int i)
{
    return quint8(bytes.at(i));
}

// `size` bytes from `at`, most significant first.
quint32 bigEndian(const QByteArray& bytes, int at, int size);
// Upper-case hexadecimal without separators, as the log writes bytes.
QString hex(const QByteArray& bytes);

} // namespace WireBytes
