#pragma once

#include "HistoryDatabase.h"
#include "ProgramStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// A record read back for re-applying it (the history window's SysopenHistory).
struct openHistory
{
    bool openFlog = false;
    int Style = 0; // the record kind code
    QDateTime TimeOFSave;
    QString Name;
    QVector<HistorySign> SnOfLed;
    QDateTime TimeofLed;
    int Bright = 0;
    int BrightAuto = 0;
    TimePeriod NormalPeriod;
    QString SpecilPeriod;
    QString Path;
    // The program whose settings the record holds.
    ProgramKind program = ProgramKind::Normal;

    QStringList serials() const;
    bool master() const;
};

// Puts a recorded send back: its settings into vivizudu.ini and, for a
// program send, its program into the store. Everything is read and checked
// first: a record that cannot be converted (a missing row, a snapshot that
// is not one, a program copy deleted from "temp") changes nothing.
class HistoryRestore
{
public:
    HistoryRestore(HistoryDatabase& db, QString home, ProgramStore& store);

    // Restores record `bianhao` of kind `id`.
    std::optional<openHistory> GetdateFromAccess(int bianhao, int id, QString* error);

    enum class Current { Both, Normal, Special };
    // The latest normal and special programs, sent or not, without sending:
    // Normal empties the special program first, Special the normal one.
    // False with a message when one could not be restored; kinds without a
    // record are left as they are.
    bool restoreCurrent(Current which, QString* error);

private:
    HistoryDatabase& m_db;
    QString m_home;
    ProgramStore& m_store;
};
