#pragma once

#include <QByteArray>
#include <QString>

// Bytes written as the line shows them, "55 FF 55": spaces are skipped.
inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Bytes as the virtual sign's log and crossctl print them: "55FF55".
inline QString upperHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}
