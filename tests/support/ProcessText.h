#pragma once

#include <QByteArray>
#include <QString>

// What a program printed, its lines ended by "\n": Windows' C library ends
// the lines it prints with "\r\n".
inline QString processText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
#ifdef Q_OS_WIN
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return text;
}
