#pragma once

#include "VirtualSign.h"

#include <QString>
#include <QStringList>

// The virtualsign program's arguments: which signs it plays, how they
// misbehave and where it logs and keeps what they receive. Tests that run
// the sign inside themselves read the same arguments through it.
class SignCommandLine
{
public:
    // arguments as the program gets them, the program's name first. False
    // with a message for the user on a usage error.
    bool parse(const QStringList& arguments, QString* error);
    bool helpRequested() const { return m_help; }
    QString helpText() const { return m_helpText; }

    QString link;
    QStringList serials;
    QString log;
    QString keep; // empty: nothing kept
    int baud = 0; // 0: unpaced
    VirtualSign::Options options;

private:
    bool m_help = false;
    QString m_helpText;
};
