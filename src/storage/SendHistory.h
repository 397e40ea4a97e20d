#pragma once

#include "Brightness.h"
#include "HistoryDatabase.h"
#include "ProgramTransfer.h"

#include <QDateTime>
#include <QString>
#include <functional>

class IniFile;
class TranslationFile;

// The history of one send, the same from the editor and from crossctl: its
// record, written before the first frame (a failure stops the send), and
// its outcome once the last sign is done.
class SendHistory
{
public:
    // Record kind codes.
    enum Kind { Clock = 0, BrightnessOnly = 1, WorkingHoursOnly = 2, SpecialPeriodsOnly = 3, Normal = 4, Special = 5 };

    // What the settings were when the send started.
    struct Settings
    {
        Brightness brightness;   // kept by the brightness window at its last close
        QString hoursSnapshot;   // the working hours (128 characters)
        QString periodsSnapshot; // the special periods (87 characters)
        bool signChoice = false; // kept in the program copy
        int signClass = 3;       // kept in the program copy of a special program

        // What the home's configuration holds: the settings of a send that shows no window.
        static Settings fromHome(const IniFile& ini, ProgramKind kind, const QDate& today);
    };

    explicit SendHistory(const QString& home, int busyTimeoutMs = 2000);

    // The record kind of a send; -1 for a send that leaves none.
    static int kindOf(SendType type, ProgramKind program);
    // The record's name in the language of the home.
    static QString nameOf(int kind, const TranslationFile& language);

    // Writes the record with the program copy "temp/<Bianhao>.db" in one
    // transaction: complete or absent. False with a message naming the file.
    bool record(const ProgramTransfer::Request& request, const Settings& settings, QString* error);
    // How the send went; nothing for a send that was not recorded.
    bool finish(const TransferReport& report, QString* error);

    // The number of the record written; 0 before.
    int bianhao() const { return m_bianhao; }
    // An unreadable history moved aside on the way; empty otherwise.
    const QString& notice() const { return m_notice; }

    // The send time; the computer's clock unless a test sets it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

private:
    QString m_home;
    int m_busyTimeoutMs;
    int m_bianhao = 0;
    QString m_notice;
};
