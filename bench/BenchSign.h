#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include "SignLink.h"

// Starts the virtual sign beside the benchmark program, pacing the line at
// 9600 baud and holding every answer answerDelayMs as a USB adapter does;
// false when it did not come up.
inline bool startBenchSign(QProcess& sign, const QString& link, const QString& serial, qint64 answerDelayMs,
                           const QStringList& more = {})
{
    sign.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("virtualsign")),
               QStringList{QStringLiteral("--link"), link, QStringLiteral("--sign"), serial, QStringLiteral("--baud"),
                           QStringLiteral("9600"), QStringLiteral("--answer-delay"), QString::number(answerDelayMs)} +
                   more);
    return sign.waitForReadyRead(5000);
}

// The link talks through that device, as chosen by hand.
inline void useDevice(SignLink& link, const QString& path)
{
    PortChoice choice;
    choice.devicePath = path;
    link.setPortChoice(choice);
}
