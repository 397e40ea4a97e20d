/*
 * Keeps the history of sends in an SQLite file in the home, with the program copies of those sends
 * in "temp", and keeps the two in step. open() makes sure the folders exist and moves a file that
 * is not SQLite, or that SQLite reports damaged, aside together with "temp" under one free suffix.
 * It then creates the tables when user_version is below kSchemaVersion and removes copies that no
 * record owns. Every statement passes through query(), which binds values in order and keeps
 * SQLite's native code of a failure in m_lastCode, so that open() can tell damage from other
 * errors. The Insert and Get methods write and read one detail table each, keyed in ID by the List
 * row's Bianhao, and clearAll() empties all tables before deleting the copies it cleared.
 */
#include "HistoryDatabase.h"

#include "HistoryCopies.h"
#include "ProgramFolders.h"
#include "StorageLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// SQLite's codes for a file that is not a database or is damaged.
const QStringList kUnreadableCodes = {QStringLiteral("11"), QStringLiteral("26")};
// The same pattern writes SYNtime through timeText and parses it back in GettimeField, so a stored
// time round-trips to the second; text in any other shape fails the parse.
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// Column types as the reading needs them; the position order is the one
// the rows are read by.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS List (Bianhao INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, Datatime TEXT, "
    "Name TEXT)",
    "CREATE TABLE IF NOT EXISTS Bright (ID INTEGER, Bright INTEGER, Brightauto INTEGER)",
    "CREATE TABLE IF NOT EXISTS Bright2 (ID INTEGER, Bright INTEGER, Brightauto INTEGER)",
    "CREATE TABLE IF NOT EXISTS NormalTimePeriod (ID INTEGER, time1 TEXT)",
    "CREATE TABLE IF NOT EXISTS SpecialTimePeriod (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, time1 TEXT)",
    "CREATE TABLE IF NOT EXISTS Sn (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, Sn TEXT, SnSelect INTEGER, "
    "Master INTEGER)",
    "CREATE TABLE IF NOT EXISTS SYNtime (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, Datatimes TEXT)",
    "CREATE TABLE IF NOT EXISTS Program (\"key\" INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER, Path TEXT)",
    // How each send went; not part of the older files, added beside them.
    "CREATE TABLE IF NOT EXISTS Outcome (ID INTEGER PRIMARY KEY, Ok INTEGER, Failures TEXT)",
    "CREATE INDEX IF NOT EXISTS BrightID ON Bright (ID)",
    "CREATE INDEX IF NOT EXISTS Bright2ID ON Bright2 (ID)",
    "CREATE INDEX IF NOT EXISTS NormalTimePeriodID ON NormalTimePeriod (ID)",
    "CREATE INDEX IF NOT EXISTS SpecialTimePeriodID ON SpecialTimePeriod (ID)",
    "CREATE INDEX IF NOT EXISTS SnID ON Sn (ID)",
    "CREATE INDEX IF NOT EXISTS SYNtimeID ON SYNtime (ID)",
    "CREATE INDEX IF NOT EXISTS ProgramID ON Program (ID)",
    "CREATE INDEX IF NOT EXISTS ListKind ON List (ID, Datatime)",
};

// The detail tables, in the order the clear button empties them after List.
const char* const kDetailTables[] = {"Bright", "Bright2", "NormalTimePeriod", "Sn", "SpecialTimePeriod", "SYNtime"};

// True is stored as the text "-1" and false as "0"; GetSn reads any non-zero integer back as true,
// so "-1" becomes -1 and then true.
QString yesNo(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

// Nothing is opened here: until open() succeeds, m_connection is null and every query fails with
// "not open".
HistoryDatabase::HistoryDatabase(const QString& home, int busyTimeoutMs)
    : m_home(home)
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

HistoryDatabase::~HistoryDatabase() = default;

// The history file sits directly in the home, beside the "temp" folder that tempFolder() names.
QString HistoryDatabase::path() const
{
    return QDir(m_home).filePath(fileName());
}

QString HistoryDatabase::tempFolder() const
{
    return QDir(m_home).filePath(QStringLiteral("temp"));
}

QString HistoryDatabase::timeText(const QDateTime& time)
{
    return time.toString(QLatin1String(kTimeFormat));
}

// Every message is prefixed with the file's native path, so an error from any step names the file
// it concerns.
QString HistoryDatabase::failure(const QString& text) const
{
    return QStringLiteral("The history %1: %2").arg(QDir::toNativeSeparators(path()), text);
}

bool HistoryDatabase::moveAside(const QString& why, QString* error)
{
    // The connection is dropped first, so this object holds no handle on the file while it is
    // renamed; open() makes a new one afterwards.
    m_connection.reset();
    const bool withFile = QFileInfo::exists(path());
    // The copies go with their history: a new one numbers from 1 again.
    const bool withCopies = !HistoryCopies(tempFolder()).isEmpty();
    // One suffix for both, never over an earlier one: that is a user's history too.
    QString suffix = QStringLiteral(".old");
    // Tries ".old", then ".old.2", ".old.3" and so on, and takes the first suffix that neither the
    // file nor the folder already uses. For example, with only "history.mdb.old" present, both are
    // moved to ".old.2".
    for (int n = 2; QFileInfo::exists(path() + suffix) || QFileInfo::exists(tempFolder() + suffix); ++n)
        suffix = QStringLiteral(".old.%1").arg(n);
    const QString target = path() + suffix;
    const QString copies = tempFolder() + suffix;
    auto failed = [&](const QString& what, const QString& to) {
        if (error)
            *error = failure(
                QStringLiteral("%1, and %2 cannot be moved aside to %3").arg(why, what, QDir::toNativeSeparators(to)));
        return false;
    };
    // "temp" is moved before the file, so that if the file then cannot move, the copies can be put
    // back and nothing is left half moved.
    if (withCopies && !QDir().rename(tempFolder(), copies))
        return failed(QStringLiteral("its program copies"), copies);
    // On failure the copies go back to "temp", so the history and its copies stay together under
    // their original names.
    if (withFile && !QFile::rename(path(), target)) {
        if (withCopies)
            QDir().rename(copies, tempFolder());
        return failed(QStringLiteral("it"), target);
    }
    QString folderError;
    // Asked again because "temp" may just have been renamed away; an empty result means the
    // folders cannot be provided, and its own message is passed on.
    if (ProgramFolders::ensureHistory(m_home, &folderError).isEmpty()) {
        if (error)
            *error = folderError;
        return false;
    }
    QString moved;
    if (withFile && withCopies)
        moved = QStringLiteral("it was moved to %1, its program copies to %2,")
                    .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(copies));
    else if (withFile)
        moved = QStringLiteral("it was moved to %1").arg(QDir::toNativeSeparators(target));
    else
        moved = QStringLiteral("its program copies were moved to %1").arg(QDir::toNativeSeparators(copies));
    // Kept for notice(); open() clears it at the start, so it only describes what the latest open
    // did.
    m_notice = QStringLiteral("The history %1 %2: %3 and a new history was started.")
                   .arg(QDir::toNativeSeparators(path()), why, moved);
    qCWarning(lcStorage).noquote() << m_notice;
    return true;
}

// Missing or empty files are handled first, because they have no header to check. Any other file
// is judged by its first 16 bytes. A file that has the SQLite header but is damaged inside passes
// here and is caught later in open() by SQLite's error code.
bool HistoryDatabase::moveAsideIfUnreadable(QString* error)
{
    QFile file(path());
    if (!file.exists() || file.size() == 0) {
        // SQLite would start a new history here, numbered over the copies of the lost one.
        if (HistoryCopies(tempFolder()).isEmpty())
            return true;
        return moveAside(file.exists() ? QStringLiteral("is empty") : QStringLiteral("is missing"), error);
    }
    // A file that exists but cannot be read is reported and left where it is, not moved.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = failure(file.errorString());
        return false;
    }
    // A file shorter than 16 bytes yields a shorter array, which never equals the header, so it is
    // moved aside.
    const QByteArray header = file.read(16);
    file.close();
    if (header == QByteArray("SQLite format 3\0", 16))
        return true;
    return moveAside(QStringLiteral("is not a history this program can read (an Access file of an older version?)"),
                     error);
}

// The order matters. The folders come first. A folder at the file's path is refused rather than
// moved. The header check runs before SQLite touches the file, so an unreadable file is never
// turned into a new database in place.
bool HistoryDatabase::open(QString* error)
{
    m_notice.clear();
    QString why;
    if (ProgramFolders::ensureHistory(m_home, &why).isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    if (QFileInfo(path()).isDir()) {
        if (error)
            *error = failure(QStringLiteral("a folder has that name"));
        return false;
    }
    if (!moveAsideIfUnreadable(error))
        return false;
    // At most two tries. If the first fails creating the schema with a code in kUnreadableCodes,
    // the file is moved aside and the second try starts a fresh one. For example, code "26" on try
    // 0 leads to moveAside and then a new file on try 1. Any failure on try 1, or any other code
    // on try 0, ends the open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_connection = std::make_unique<SqliteConnection>(path(), SqliteConnection::Mode::ReadWrite);
        // Set before the connection opens, so each statement waits up to m_busyTimeoutMs for
        // another program's lock before it fails.
        m_connection->database().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!m_connection->open(&why)) {
            if (error)
                *error = failure(why);
            m_connection.reset();
            return false;
        }
        QString schemaError;
        // Cleared so that only a code from this attempt's schema step can send the file aside.
        m_lastCode.clear();
        if (createSchema(&schemaError)) {
            // Its failures are only logged: open() still succeeds and the leftovers wait for a
            // later open.
            removeIncomplete();
            return true;
        }
        if (attempt > 0 || !kUnreadableCodes.contains(m_lastCode)) {
            if (error)
                *error = schemaError;
            m_connection.reset();
            return false;
        }
        if (!moveAside(QStringLiteral("is damaged (SQLite code %1)").arg(m_lastCode), error))
            return false;
    }
    return false;
}

bool HistoryDatabase::createSchema(QString* error)
{
    int stored = 0;
    {
        std::optional<QSqlQuery> version = query(QStringLiteral("PRAGMA user_version"), {}, error);
        if (!version)
            return false;
        // A missing row counts as version 0, so the schema is created.
        stored = version->next() ? version->value(0).toInt() : 0;
    }
    if (stored >= kSchemaVersion)
        return true;
    return transaction(
        [this](QString* why) {
            for (const char* statement : kSchema) {
                if (!exec(QLatin1String(statement), {}, why))
                    return false;
            }
            // Later versions add their columns from here, keeping the rows.
            return exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), {}, why);
        },
        error);
}

// Queries List only over the range the copies span, then marks an entry as unowned when it is
// temporary or its number has no List row. Example: copies 5, 7 (temporary) and 9, with List
// holding 5 and 7, give the temporary of 7 and the copy of 9.
std::optional<QStringList> HistoryDatabase::incomplete(QString* error)
{
    const QVector<HistoryCopies::Entry> entries = HistoryCopies(tempFolder()).entries();
    // An empty "temp" needs no query and gives an empty list.
    if (entries.isEmpty())
        return QStringList();
    int lowest = entries.first().number;
    int highest = lowest;
    for (const HistoryCopies::Entry& entry : entries) {
        lowest = qMin(lowest, entry.number);
        highest = qMax(highest, entry.number);
    }
    std::optional<QSqlQuery> rows =
        query(QStringLiteral("SELECT Bianhao FROM List WHERE Bianhao BETWEEN ? AND ?"), {lowest, highest}, error);
    if (!rows)
        return std::nullopt;
    QSet<int> recorded;
    while (rows->next())
        recorded.insert(rows->value(0).toInt());
    QStringList names;
    for (const HistoryCopies::Entry& entry : entries) {
        if (entry.temporary || !recorded.contains(entry.number))
            names.append(entry.name);
    }
    return names;
}

void HistoryDatabase::removeIncomplete()
{
    QString why;
    const std::optional<QStringList> seen = incomplete(&why);
    // Opens are frequent: the lock only when there is something to remove.
    if (!seen || seen->isEmpty())
        return;
    // Another program may have written its copy and not yet committed; while
    // this holds the write lock no one is inside a record.
    const HistoryCopies copies(tempFolder());
    // The transaction only holds the lock and writes nothing; the list is taken again inside it,
    // so a record committed between the two checks keeps its copy.
    const bool removed = transaction(
        [&](QString* error) {
            const std::optional<QStringList> stale = incomplete(error);
            if (!stale)
                return false;
            for (const QString& name : *stale) {
                QString failed;
                // A file that cannot be removed is logged and the rest continue; the steps still
                // return true, so the lock is released by COMMIT.
                if (copies.remove(name, &failed))
                    qCInfo(lcStorage).noquote()
                        << "Removed" << name << "of an interrupted send from" << copies.folder();
                else
                    qCWarning(lcStorage).noquote() << failed;
            }
            return true;
        },
        &why);
    // Reached when the lock was not had within the busy timeout or the listing failed; the files
    // stay as they are.
    if (!removed)
        qCInfo(lcStorage).noquote() << "Leftovers of an interrupted send stay for a later open:" << why;
}

// Prepares the statement and binds the values positionally in list order, so each "?" takes the
// value at its index. A failure at prepare or at exec stores SQLite's native code and returns
// nothing. On success the query is forward-only and sits before its first row.
std::optional<QSqlQuery> HistoryDatabase::query(const QString& statement, const QVariantList& values, QString* error)
{
    if (!m_connection) {
        if (error)
            *error = failure(QStringLiteral("not open"));
        return std::nullopt;
    }
    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    bool done = query.prepare(statement);
    if (done) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    if (!done) {
        m_lastCode = query.lastError().nativeErrorCode();
        if (error)
            *error = failure(query.lastError().text());
        return std::nullopt;
    }
    return query;
}

bool HistoryDatabase::exec(const QString& statement, const QVariantList& values, QString* error)
{
    return query(statement, values, error).has_value();
}

// steps receives the same error pointer, so its message is the one returned. When steps or COMMIT
// fails, ROLLBACK runs with its own error discarded, so the first message stays. A failed BEGIN
// returns at once, as nothing has started.
bool HistoryDatabase::transaction(const std::function<bool(QString*)>& steps, QString* error)
{
    // IMMEDIATE: another program writing waits here, not in the middle.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), {}, error))
        return false;
    if (steps(error) && exec(QStringLiteral("COMMIT"), {}, error))
        return true;
    exec(QStringLiteral("ROLLBACK"), {}, nullptr);
    return false;
}

// Bianhao is given explicitly as one more than the larger of the highest copy number in "temp" and
// List's AUTOINCREMENT sequence. Example: highest copy 12 and sequence 8 give 13; no copies (0)
// and sequence 8 give 9. SQLite then raises the sequence to the inserted value, so later numbers
// keep climbing.
std::optional<int> HistoryDatabase::InsertList(int ID, const QString& Datatime, const QString& Nam, QString* error)
{
    QString name = Nam;
    name.remove(QLatin1Char('\''));
    // Past a copy left in "temp" (by a history moved aside by hand, or an open that could not
    // clean up): a copy is never written over another record's.
    const int copies = HistoryCopies(tempFolder()).highest();
    if (!exec(QStringLiteral("INSERT INTO List (Bianhao, ID, Datatime, Name) VALUES (max(?, coalesce((SELECT seq "
                             "FROM sqlite_sequence WHERE name = 'List'), 0)) + 1, ?, ?, ?)"),
              {copies, ID, Datatime, name}, error))
        return std::nullopt;
    // On this connection that is the Bianhao just inserted.
    std::optional<QSqlQuery> id = query(QStringLiteral("SELECT last_insert_rowid()"), {}, error);
    if (!id)
        return std::nullopt;
    id->next();
    return id->value(0).toInt();
}

std::optional<QVector<HistoryListRow>> HistoryDatabase::ShowAllList(QString* error)
{
    // LEFT JOINs keep a send that has no outcome or no signs. Sn rows are joined as one
    // space-separated string per record.
    std::optional<QSqlQuery> list =
        query(QStringLiteral("SELECT List.Bianhao, List.ID, List.Datatime, List.Name, Outcome.Ok, Outcome.Failures, "
                             "Signs.Serials FROM List LEFT JOIN Outcome ON Outcome.ID = List.Bianhao "
                             "LEFT JOIN (SELECT ID, group_concat(Sn, ' ') AS Serials FROM Sn GROUP BY ID) AS Signs "
                             "ON Signs.ID = List.Bianhao ORDER BY List.Bianhao DESC"),
              {}, error);
    if (!list)
        return std::nullopt;
    QVector<HistoryListRow> rows;
    while (list->next()) {
        HistoryListRow row;
        row.Bianhao = list->value(0).toInt();
        row.ID = list->value(1).toInt();
        row.Datatime = list->value(2).toString();
        row.Name = list->value(3).toString();
        // A NULL Ok means no Outcome row, so the outcome stays Unknown.
        if (!list->isNull(4)) {
            // 1 sent, 2 cancelled, anything else failed.
            const int ok = list->value(4).toInt();
            row.outcome = ok == 1 ? HistoryOutcome::Ok : ok == 2 ? HistoryOutcome::Cancelled : HistoryOutcome::Failed;
        }
        row.failures = list->value(5).toString();
        // A record without signs has a null string, which SkipEmptyParts turns into an empty list.
        row.signs = list->value(6).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        rows.append(row);
    }
    return rows;
}

// Empties only List; clearAll() empties the detail tables and Outcome itself.
bool HistoryDatabase::DeleteAll(QString* error)
{
    return exec(QStringLiteral("DELETE FROM List"), {}, error);
}

// position indexes the columns of SELECT * in table order. For Bright it is ID 0, Bright 1,
// Brightauto 2; for tables with a "key" column it is key 0, ID 1, then the value at 2. last picks
// the highest rowid instead of the lowest.
std::optional<QVariant> HistoryDatabase::value(const QString& table, int ID, int position, bool last,
                                               const QString& what, QString* error)
{
    // The table names are this file's own; only the number is bound.
    std::optional<QSqlQuery> rows = query(QStringLiteral("SELECT * FROM %1 WHERE ID = ? ORDER BY rowid %2 LIMIT 1")
                                              .arg(table, last ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                                          {ID}, error);
    if (!rows)
        return std::nullopt;
    // A missing row is reported separately from a failed statement, with the record number and
    // what was looked for.
    if (!rows->next()) {
        if (error)
            *error = failure(QStringLiteral("record %1 has no %2").arg(ID).arg(what));
        return std::nullopt;
    }
    return rows->value(position);
}

std::optional<QString> HistoryDatabase::text(const QString& table, int ID, int position, const QString& what,
                                             QString* error)
{
    const std::optional<QVariant> found = value(table, ID, position, false, what, error);
    return found ? std::optional<QString>(found->toString()) : std::nullopt;
}

// Two lookups of the first row, the second run only when the first succeeded, so the first message
// is kept. Bright 2 with Brightauto 1 gives "2,1".
std::optional<QString> HistoryDatabase::brightnessOf(const QString& table, int ID, const QString& what, QString* error)
{
    const auto level = text(table, ID, 1, what, error);
    const auto automatic = level ? text(table, ID, 2, what, error) : std::nullopt;
    if (!automatic)
        return std::nullopt;
    return *level + QLatin1Char(',') + *automatic;
}

bool HistoryDatabase::InsertBright(int ID, int Bright, int Brightauto, QString* error)
{
    return exec(QStringLiteral("INSERT INTO Bright (ID, Bright, Brightauto) VALUES (?, ?, ?)"),
                {ID, Bright, Brightauto}, error);
}

std::optional<QString> HistoryDatabase::GetBright(int ID, QString* error)
{
    return brightnessOf(QStringLiteral("Bright"), ID, QStringLiteral("brightness"), error);
}

bool HistoryDatabase::InsertBright2(int ID, int Bright, int Brightauto, QString* error)
{
    return exec(QStringLiteral("INSERT INTO Bright2 (ID, Bright, Brightauto) VALUES (?, ?, ?)"),
                {ID, Bright, Brightauto}, error);
}

std::optional<QString> HistoryDatabase::GetBright2(int ID, QString* error)
{
    return brightnessOf(QStringLiteral("Bright2"), ID, QStringLiteral("brightness of the special program"), error);
}

bool HistoryDatabase::InsertNormalTimePeriod(int ID, const QString& time1, QString* error)
{
    return exec(QStringLiteral("INSERT INTO NormalTimePeriod (ID, time1) VALUES (?, ?)"), {ID, time1}, error);
}

std::optional<TimePeriod> HistoryDatabase::GetNormalTimePeriod(int ID, QString* error)
{
    // The last row, as several would be read one over the other.
    const std::optional<QVariant> time1 =
        value(QStringLiteral("NormalTimePeriod"), ID, 1, true, QStringLiteral("working hours"), error);
    if (!time1)
        return std::nullopt;
    TimePeriod period;
    // Only time1 is stored, so the other fields keep their defaults.
    period.time1 = time1->toString();
    return period;
}

bool HistoryDatabase::InsertSn(int ID, const QString& Sn, bool SnSelect, bool Master, QString* error)
{
    return exec(QStringLiteral("INSERT INTO Sn (ID, Sn, SnSelect, Master) VALUES (?, ?, ?, ?)"),
                {ID, Sn, yesNo(SnSelect), yesNo(Master)}, error);
}

std::optional<QVector<HistorySign>> HistoryDatabase::GetSn(int ID, QString* error)
{
    std::optional<QSqlQuery> rows = query(QStringLiteral("SELECT * FROM Sn WHERE ID = ? ORDER BY rowid"), {ID}, error);
    if (!rows)
        return std::nullopt;
    QVector<HistorySign> signs;
    // Rows past kMaxSigns (101) are not read.
    while (rows->next() && signs.size() < kMaxSigns)
        signs.append({rows->value(2).toString(), rows->value(3).toInt() != 0, rows->value(4).toInt() != 0});
    return signs;
}

bool HistoryDatabase::InsertSpecialTimePeriod(int ID, const QString& time1, QString* error)
{
    return exec(QStringLiteral("INSERT INTO SpecialTimePeriod (ID, time1) VALUES (?, ?)"), {ID, time1}, error);
}

std::optional<QString> HistoryDatabase::GetSpecialTimePeriod(int ID, QString* error)
{
    // Position 2 is time1, after key and ID.
    return text(QStringLiteral("SpecialTimePeriod"), ID, 2, QStringLiteral("special periods"), error);
}

bool HistoryDatabase::InserttimeField(int ID, const QDateTime& datetime, QString* error)
{
    return exec(QStringLiteral("INSERT INTO SYNtime (ID, Datatimes) VALUES (?, ?)"), {ID, timeText(datetime)}, error);
}

std::optional<QDateTime> HistoryDatabase::GettimeField(int ID, QString* error)
{
    // Position 2 is Datatimes, after key and ID.
    const auto stored = text(QStringLiteral("SYNtime"), ID, 2, QStringLiteral("send time"), error);
    if (!stored)
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(*stored, QLatin1String(kTimeFormat));
    if (!time.isValid()) {
        if (error)
            *error = failure(QStringLiteral("record %1 has a send time that is not a time: %2").arg(ID).arg(*stored));
        return std::nullopt;
    }
    return time;
}

bool HistoryDatabase::InsertProgram(int ID, const QString& Path, QString* error)
{
    return exec(QStringLiteral("INSERT INTO Program (ID, Path) VALUES (?, ?)"), {ID, Path}, error);
}

std::optional<QString> HistoryDatabase::GetProgram(int ID, QString* error)
{
    // Position 2 is Path, after key and ID.
    return text(QStringLiteral("Program"), ID, 2, QStringLiteral("program"), error);
}

bool HistoryDatabase::InsertOutcome(int ID, HistoryOutcome outcome, const QString& failures, QString* error)
{
    // Ok stores 1 and Cancelled 2; Failed and Unknown both store 0, which ShowAllList reads back
    // as Failed.
    const int ok = outcome == HistoryOutcome::Ok ? 1 : outcome == HistoryOutcome::Cancelled ? 2 : 0;
    // ID is the primary key, so a second outcome for the same record replaces the first.
    return exec(QStringLiteral("INSERT OR REPLACE INTO Outcome (ID, Ok, Failures) VALUES (?, ?, ?)"),
                {ID, ok, failures}, error);
}

bool HistoryDatabase::DeleteOutcomeALL(QString* error)
{
    return exec(QStringLiteral("DELETE FROM Outcome"), {}, error);
}

std::optional<int> HistoryDatabase::latestOfKind(int kind, QString* error)
{
    // ID in List holds the kind. Ties on Datatime go to the higher Bianhao.
    std::optional<QSqlQuery> latest =
        query(QStringLiteral("SELECT Bianhao FROM List WHERE ID = ? ORDER BY Datatime DESC, Bianhao DESC LIMIT 1"),
              {kind}, error);
    if (!latest)
        return std::nullopt;
    // No record of that kind gives 0, not an error.
    return latest->next() ? latest->value(0).toInt() : 0;
}

// The highest number is taken inside the transaction, before any row goes, so copies numbered
// above it can only belong to sends recorded after the clear.
bool HistoryDatabase::clearAll(QString* error)
{
    int highestCleared = 0;
    const bool cleared = transaction(
        [&](QString* why) {
            // Takes the larger of the sequence and the largest Bianhao, so rows numbered without
            // the sequence are covered too.
            std::optional<QSqlQuery> highest =
                query(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'List'), 0), "
                                     "coalesce((SELECT max(Bianhao) FROM List), 0))"),
                      {}, why);
            if (!highest || !highest->next())
                return false;
            highestCleared = highest->value(0).toInt();
            if (!DeleteAll(why))
                return false;
            for (const char* table : kDetailTables) {
                if (!exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}, why))
                    return false;
            }
            return exec(QStringLiteral("DELETE FROM Program"), {}, why) && DeleteOutcomeALL(why);
        },
        error);
    if (!cleared)
        return false;
    // Test hook only: a send recorded here is numbered above highestCleared, so its copy must
    // survive the deletion below.
    if (afterClearCommit)
        afterClearCommit();
    // After the commit, outside the lock: numbers are never given twice
    // (AUTOINCREMENT), so a send recorded from now on is numbered above the
    // cleared ones and its copy stays. A copy left by a crash here has no
    // record, and the next open removes it.
    return HistoryCopies(tempFolder()).removeAllBut(highestCleared, error);
}
