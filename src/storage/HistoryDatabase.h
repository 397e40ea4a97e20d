#pragma once

#include "SqliteConnection.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// How a recorded send ended: unknown while it runs or when it never ended.
enum class HistoryOutcome { Unknown, Ok, Failed, Cancelled };

// One row of the list of sends.
struct HistoryListRow
{
    int Bianhao = 0;
    int ID = 0; // the record kind code
    QString Datatime;
    QString Name;
    QStringList signs; // the serials it went to
    HistoryOutcome outcome = HistoryOutcome::Unknown;
    QString failures; // one line per failed step or cancelled sign
};

// One sign of a record.
struct HistorySign
{
    QString Sn;
    bool SnSelect = true;
    bool Master = false;
};

// The time-period record of a working-hours row: only time1 carries data.
struct TimePeriod
{
    QString time1, time2, time3, time4, time5, time6, time7, NonStop, StopTime;
    bool Checked = false;
};

// The history of sends: "history.mdb" in the home, an SQLite file with the
// list of sends and one table per kind of detail, each detail row carrying
// the number (Bianhao) of its send in ID. Every value travels as a bound
// parameter: nothing a user types becomes part of a statement.
//
// A file at that path that SQLite cannot read (an Access file of an older
// installation, or a damaged one) is moved aside with its program copies,
// never written over; so are the copies of a history that is missing or
// empty. Each open removes what an interrupted send left in "temp": a
// record is complete with its copy or absent.
class HistoryDatabase
{
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kMaxSigns = 101;
    static QString fileName() { return QStringLiteral("history.mdb"); }

    // busyTimeoutMs: how long a statement waits for another program holding the file.
    explicit HistoryDatabase(const QString& home, int busyTimeoutMs = 2000);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Creates the file, its tables and the folder "temp" when missing. False
    // with a message naming the file when it cannot be used; leftovers of an
    // interrupted send that cannot be removed yet stay for a later open.
    bool open(QString* error);
    // Why an unreadable file was moved aside at the last open, naming both files; empty otherwise.
    const QString& notice() const { return m_notice; }
    QString path() const;
    QString tempFolder() const;

    // Runs `steps` in one write transaction: all of it is kept or none.
    bool transaction(const std::function<bool(QString*)>& steps, QString* error);

    // The new Bianhao, above every copy in "temp" too; apostrophes are removed from the name.
    std::optional<int> InsertList(int ID, const QString& Datatime, const QString& Nam, QString* error);
    // Newest first, each with its outcome.
    std::optional<QVector<HistoryListRow>> ShowAllList(QString* error);
    bool DeleteAll(QString* error);

    bool InsertBright(int ID, int Bright, int Brightauto, QString* error);
    // "level,auto"; nothing, with a message, when the record has no row.
    std::optional<QString> GetBright(int ID, QString* error);
    bool InsertBright2(int ID, int Bright, int Brightauto, QString* error);
    std::optional<QString> GetBright2(int ID, QString* error);

    bool InsertNormalTimePeriod(int ID, const QString& time1, QString* error);
    // time1 of the last row.
    std::optional<TimePeriod> GetNormalTimePeriod(int ID, QString* error);

    bool InsertSn(int ID, const QString& Sn, bool SnSelect, bool Master, QString* error);
    // In row order, at most kMaxSigns.
    std::optional<QVector<HistorySign>> GetSn(int ID, QString* error);

    bool InsertSpecialTimePeriod(int ID, const QString& time1, QString* error);
    std::optional<QString> GetSpecialTimePeriod(int ID, QString* error);

    bool InserttimeField(int ID, const QDateTime& datetime, QString* error);
    std::optional<QDateTime> GettimeField(int ID, QString* error);

    bool InsertProgram(int ID, const QString& Path, QString* error);
    std::optional<QString> GetProgram(int ID, QString* error);

    // How a send went, written once it has ended.
    bool InsertOutcome(int ID, HistoryOutcome outcome, const QString& failures, QString* error);
    bool DeleteOutcomeALL(QString* error);

    // The newest record of a kind by its send time; 0 when there is none.
    std::optional<int> latestOfKind(int kind, QString* error);
    // Empties every table, then deletes the files of "temp" but the copies
    // of sends recorded since (another program may record one meanwhile).
    bool clearAll(QString* error);
    // Runs between a clear's commit and the deletion of its files: a test records a send there.
    std::function<void()> afterClearCommit;

    // The text stored for a send time and read back.
    static QString timeText(const QDateTime& time);

private:
    // The statement run with its values bound; nothing, with a message naming the file, when it failed.
    std::optional<QSqlQuery> query(const QString& statement, const QVariantList& values, QString* error);
    bool exec(const QString& statement, const QVariantList& values, QString* error);
    // Position `position` of the first (or last) detail row of a record.
    std::optional<QVariant> value(const QString& table, int ID, int position, bool last, const QString& what,
                                  QString* error);
    std::optional<QString> text(const QString& table, int ID, int position, const QString& what, QString* error);
    // "level,auto" of Bright or Bright2.
    std::optional<QString> brightnessOf(const QString& table, int ID, const QString& what, QString* error);
    bool createSchema(QString* error);
    // False only when the file cannot be moved aside.
    bool moveAsideIfUnreadable(QString* error);
    // Moves the file, when there is one, and "temp", when it holds anything, to the same free suffix.
    bool moveAside(const QString& why, QString* error);
    // Temporary copies, and copies without a record, checked again under the write lock before they go.
    void removeIncomplete();
    // Of the entries of "temp", those no record owns; nothing after a message.
    std::optional<QStringList> incomplete(QString* error);
    QString failure(const QString& text) const;

    QString m_home;
    int m_busyTimeoutMs;
    QString m_notice;
    QString m_lastCode; // SQLite's code of the last failure at opening
    std::unique_ptr<SqliteConnection> m_connection;
};
