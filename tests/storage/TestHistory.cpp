// The history of sends: what each kind of send records, names that try to
// change the statements, the list with its outcomes, clearing, files that
// are not a history, a history another program holds, program copies that
// survive clears, moved histories and interrupted sends, and putting a
// record back into the settings and the program store.

#include "Brightness.h"
#include "HistoryDatabase.h"
#include "HistoryRestore.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "SendHistory.h"
#include "SpecialPeriods.h"
#include "TLedProgram.h"
#include "WorkingHours.h"
#include "support/ProgramItems.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first eight are counted in this order by eachSendRecordsItsRows. Outcome is checked only
// where every table is.
const QStringList kTables = {QStringLiteral("List"),    QStringLiteral("Bright"),
                             QStringLiteral("Bright2"), QStringLiteral("NormalTimePeriod"),
                             QStringLiteral("Sn"),      QStringLiteral("SpecialTimePeriod"),
                             QStringLiteral("SYNtime"), QStringLiteral("Program"),
                             QStringLiteral("Outcome")};

// Reads the file as another program would, with its own connection.
class RawHistory
{
public:
    // The counter gives each instance its own connection name, so several RawHistory objects can
    // be open beside the program's own connection.
    explicit RawHistory(const QString& path)
        : m_name(QStringLiteral("raw%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // The open result is not checked. A connection that failed to open makes count return -1
        // and column return an empty list.
        db.open();
    }
    ~RawHistory()
    {
        // Closing the connection ends any transaction begun with exec, which releases a lock held
        // by a test.
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

    // -1 when the table is missing.
    int count(const QString& table) const
    {
        QSqlQuery q(db());
        // A failed query, such as one on a dropped table, gives -1 rather than a count.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    QVariantList column(const QString& table, const QString& column) const
    {
        QVariantList values;
        QSqlQuery q(db());
        // ORDER BY rowid returns rows in insertion order, which the list comparisons depend on.
        // Table and column are pasted into the statement, so they must be plain names.
        q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table));
        while (q.next())
            values << q.value(0);
        return values;
    }
    bool exec(const QString& statement) const
    {
        QSqlQuery q(db());
        // The statement runs on this object's connection, so a BEGIN here stays in force until
        // COMMIT or destruction.
        return q.exec(statement);
    }

private:
    static inline int s_count = 0;
    QString m_name;
};

WorkingHours someHours()
{
    WorkingHours hours;
    // Field 1 is day 1's first start hour, so by the pick rules 8 resets day 1 to 08:00
    // throughout. Day 3 is also made non-stop, so these hours differ from the defaults a restore
    // must overwrite.
    hours.pickPeriodValue(1, 8);
    hours.setNonStop(3, true);
    return hours;
}

// A home with a language, two clock items in each program and fixed settings.
struct HomeFixture
{
    QTemporaryDir dir;
    // home is read from dir, so dir must stay declared first for the folder to exist when its path
    // is taken.
    QString home = dir.path();
    ProgramStore store;
    SendHistory::Settings settings;

    HomeFixture()
    {
        // The language file supplies the names List.Name records for brightness and program sends.
        // Each program kind gets two committed clock items, so every program copy holds two.
        IniFile ini(QDir(home).filePath(QStringLiteral("vivizudu.ini")));
        ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ENGLISH"));
        writeFile(QDir(home).filePath(QStringLiteral("language/ENGLISH.ini")),
                  "[Translations]\nfrmNewBright.Caption=Brightness\n[NewMessage]\nProgramName=Normal "
                  "program\nProgramCName=On-duty program\n");
        for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
            for (int i = 0; i < 2; ++i) {
                store.createPending(kind, clockItem(), QStringLiteral("Heure"));
                store.commitPending(kind);
            }
        }
        // Auto 2 and level 3 are the values the Bright rows and brightness restores are checked
        // against.
        settings.brightness.autoValue = 2;
        settings.brightness.level = 3;
        settings.hoursSnapshot = someHours().snapshot();
        settings.periodsSnapshot = SpecialPeriods(QDate(2026, 12, 14)).snapshot();
    }

    QString dbPath() const { return QDir(home).filePath(QStringLiteral("history.mdb")); }
    QString temp() const { return QDir(home).filePath(QStringLiteral("temp")); }
    IniFile ini() const { return IniFile(QDir(home).filePath(QStringLiteral("vivizudu.ini"))); }

    ProgramTransfer::Request request(SendType type, ProgramKind program, const QStringList& targets)
    {
        ProgramTransfer::Request r;
        r.store = &store;
        r.program = program;
        r.type = type;
        r.targets = targets;
        r.masterPayload = targets.first(); // synchronised
        return r;
    }

    // Records a send; its number.
    int record(SendType type, ProgramKind program = ProgramKind::Normal,
               const QStringList& targets = {QStringLiteral("XA010-0006")}, const QDateTime& time = {})
    {
        // Each record uses a new SendHistory, as separate sends would. now is replaced only when a
        // valid time is given, so timed records get a fixed Datatime.
        SendHistory history(home);
        if (time.isValid())
            history.now = [time] { return time; };
        QString error;
        // A failed record only logs a warning. The returned number is then whatever bianhao()
        // holds, which is 0 in the refusal cases below.
        if (!history.record(request(type, program, targets), settings, &error))
            qWarning() << error;
        return history.bianhao();
    }
};

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachSendRecordsItsRows_data();
    void eachSendRecordsItsRows();
    void namesCannotChangeTheStatements_data();
    void namesCannotChangeTheStatements();
    void listNewestFirstWithOutcome();
    void clearingEmptiesTablesAndTemp();
    void clearingKeepsASendRecordedMeanwhile();
    void unreadableFilesAreMovedAside_data();
    void unreadableFilesAreMovedAside();
    void copiesMoveAsideWithTheirHistory_data();
    void copiesMoveAsideWithTheirHistory();
    void numbersGoPastCopiesAlreadyInTemp();
    void leftoversOfAnInterruptedSendAreRemoved_data();
    void leftoversOfAnInterruptedSendAreRemoved();
    void rowsSurviveReopening();
    void sendsStopWhenTheHistoryCannotBeWritten_data();
    void sendsStopWhenTheHistoryCannotBeWritten();
    void restoringSettingsRecords();
    void restoringAProgramRecord_data();
    void restoringAProgramRecord();
    void recordsThatCannotBeRestored_data();
    void recordsThatCannotBeRestored();
    void restoringTheCurrentPrograms_data();
    void restoringTheCurrentPrograms();
};

void TestHistory::eachSendRecordsItsRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("special");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // Rows in List, Bright, Bright2, NormalTimePeriod, Sn, SpecialTimePeriod, SYNtime, Program, then the temp files.
    QTest::addColumn<QList<int>>("rows");
    // kind is the value List.ID stores for the send: 0 clock, 1 brightness, 2 working hours, 3
    // special periods, 4 normal program, 5 special program.
    const int program = int(SendType::ProgramWithSettings);
    // A normal program send writes Bright and NormalTimePeriod, a sync time, a Program row and one
    // copy in temp. The special one writes Bright2 and SpecialTimePeriod instead.
    QTest::newRow("normal program") << program << false << 4 << "Normal program"
                                    << QList<int>{1, 1, 0, 1, 2, 0, 1, 1, 1};
    QTest::newRow("special program") << program << true << 5 << "On-duty program"
                                     << QList<int>{1, 0, 1, 0, 2, 1, 1, 1, 1};
    // A clock send writes only List, Sn and SYNtime. Sn has two rows in every row of this table
    // because two signs are targeted.
    QTest::newRow("clock") << int(SendType::ClockOnly) << false << 0 << "SET TIME"
                           << QList<int>{1, 0, 0, 0, 2, 0, 1, 0, 0};
    QTest::newRow("brightness") << int(SendType::BrightnessOnly) << false << 1 << "Brightness"
                                << QList<int>{1, 1, 0, 0, 2, 0, 0, 0, 0};
    QTest::newRow("brightness, special (crossctl)")
        << int(SendType::BrightnessOnly) << true << 1 << "Brightness" << QList<int>{1, 0, 1, 0, 2, 0, 0, 0, 0};
    QTest::newRow("working hours") << int(SendType::WorkingHoursOnly) << false << 2 << "Heures douverture"
                                   << QList<int>{1, 0, 0, 1, 2, 0, 0, 0, 0};
    // A working-hours send for the special program records the special periods instead of the
    // working hours.
    QTest::newRow("special periods (crossctl)") << int(SendType::WorkingHoursOnly) << true << 3 << "Périodes spéciales"
                                                << QList<int>{1, 0, 0, 0, 2, 1, 0, 0, 0};
}

void TestHistory::eachSendRecordsItsRows()
{
    QFETCH(int, type);
    QFETCH(bool, special);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QList<int>, rows);
    HomeFixture f;
    const QDateTime time(QDate(2026, 3, 4), QTime(17, 5, 9));
    // A fresh home and two targets make this record number 1.
    const int id = f.record(SendType(type), special ? ProgramKind::Special : ProgramKind::Normal,
                            {QStringLiteral("XA010-0006"), QStringLiteral("XA010-0007")}, time);
    QCOMPARE(id, 1);

    RawHistory raw(f.dbPath());
    QList<int> counted;
    for (const QString& table : kTables.mid(0, 8))
        counted << raw.count(table);
    // The ninth count is the number of files in temp, that is, the program copies.
    counted << QDir(f.temp()).entryList(QDir::Files).size();
    QCOMPARE(counted, rows);
    // List.ID holds the kind, while each detail row's ID holds the record number, as checked
    // below.
    QCOMPARE(raw.column("List", "ID"), QVariantList{kind});
    QCOMPARE(raw.column("List", "Datatime"), QVariantList{"2026-03-04 17:05:09"});
    QCOMPARE(raw.column("List", "Name"), QVariantList{name});
    // Every detail row belongs to the record; the flags are yes/no values.
    QCOMPARE(raw.column("Sn", "Sn"), (QVariantList{"XA010-0006", "XA010-0007"}));
    // Yes/no flags are stored as -1 for true.
    QCOMPARE(raw.column("Sn", "SnSelect"), (QVariantList{-1, -1}));
    QCOMPARE(raw.column("Sn", "Master"), (QVariantList{-1, -1}));
    // mid(1, 7) covers Bright to Program, every table except List and Outcome.
    for (const QString& table : kTables.mid(1, 7)) {
        for (const QVariant& owner : raw.column(table, "ID"))
            QCOMPARE(owner.toInt(), id);
    }
    // A brightness row lives in only one of Bright and Bright2, and rows.at(1) tells which.
    if (rows.at(1) + rows.at(2) > 0) {
        const QString table = rows.at(1) ? QStringLiteral("Bright") : QStringLiteral("Bright2");
        QCOMPARE(raw.column(table, "Bright"), QVariantList{3});
        QCOMPARE(raw.column(table, "Brightauto"), QVariantList{2});
    }
    if (rows.at(3))
        QCOMPARE(raw.column("NormalTimePeriod", "time1"), QVariantList{f.settings.hoursSnapshot});
    if (rows.at(5))
        QCOMPARE(raw.column("SpecialTimePeriod", "time1"), QVariantList{f.settings.periodsSnapshot});
    if (rows.at(6))
        QCOMPARE(raw.column("SYNtime", "Datatimes"), QVariantList{"2026-03-04 17:05:09"});
    if (rows.at(7)) {
        // The copy is named after the record number, and its Path column holds the native form of
        // that path.
        const QString copy = QDir(f.temp()).filePath(QStringLiteral("1.db"));
        QCOMPARE(raw.column("Program", "Path"), QVariantList{QDir::toNativeSeparators(copy)});
        QString error;
        const auto items = ProgramFile::read(copy, &error);
        QVERIFY2(items, qPrintable(error));
        QCOMPARE(items->size(), 2);
    }
}

void TestHistory::namesCannotChangeTheStatements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // The apostrophe is dropped from List.Name.
    QTest::newRow("apostrophe") << "Pharmacie de l'Église"
                                << "Pharmacie de lÉglise";
    // Only the apostrophe is removed here too, and the rest is stored as plain text.
    QTest::newRow("statement") << "'); DROP TABLE List; --"
                               << "); DROP TABLE List; --";
    // Double quotes and semicolons are kept unchanged in List.Name.
    QTest::newRow("quotes and semicolons") << "x\"; DELETE FROM Sn; SELECT \""
                                           << "x\"; DELETE FROM Sn; SELECT \"";
}

void TestHistory::namesCannotChangeTheStatements()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    HomeFixture f;
    // A first record creates the file and its tables, with one Sn row for the fixture's single
    // target.
    f.record(SendType::BrightnessOnly);
    HistoryDatabase db(f.home);
    QString error;
    QVERIFY2(db.open(&error), qPrintable(error));
    // InsertList returns the new record's number, or nothing with error set.
    const std::optional<int> id = db.InsertList(1, QStringLiteral("2026-01-01 00:00:00"), name, &error);
    QVERIFY2(id, qPrintable(error));
    QVERIFY(db.InsertSn(*id, name, true, false, &error));

    RawHistory raw(f.dbPath());
    // Every table still exists, so no name ran as a statement.
    for (const QString& table : kTables)
        QVERIFY2(raw.count(table) >= 0, qPrintable(table));
    QCOMPARE(raw.column("List", "Name").last().toString(), stored);
    // That is one row from the fixture's record plus the one inserted here.
    QCOMPARE(raw.count("Sn"), 2);
    // The sign field keeps what it was given.
    QCOMPARE(raw.column("Sn", "Sn").last().toString(), name);
}

void TestHistory::listNewestFirstWithOutcome()
{
    HomeFixture f;
    SendHistory first(f.home);
    QString error;
    // A clock send finished with an empty report lists as Ok.
    QVERIFY(first.record(f.request(SendType::ClockOnly, ProgramKind::Normal, {"XA010-0006"}), f.settings, &error));
    QVERIFY(first.finish(TransferReport(), &error));
    SendHistory second(f.home);
    QVERIFY(second.record(f.request(SendType::ProgramWithSettings, ProgramKind::Normal, {"XA010-0006", "XA010-0009"}),
                          f.settings, &error));
    TransferReport failed;
    // A failure holds the sign, the step and the message, which the list joins with ": ".
    failed.failures.append({QStringLiteral("XA010-0009"), QStringLiteral("clock (DA)"), QStringLiteral("no answer")});
    QVERIFY(second.finish(failed, &error));
    SendHistory third(f.home);
    QVERIFY(third.record(f.request(SendType::ClockOnly, ProgramKind::Normal, {"XA010-0006", "XA010-0009"}), f.settings,
                         &error));
    // A cancel that caught the second sign: no failure, that sign cancelled.
    TransferReport cancelled;
    cancelled.targets = QStringList{"XA010-0006", "XA010-0009"};
    cancelled.cancelledSigns = QStringList{"XA010-0009"};
    QVERIFY(third.finish(cancelled, &error));
    // A send still running has no outcome.
    QVERIFY(f.record(SendType::BrightnessOnly) > 0);

    HistoryDatabase db(f.home);
    QVERIFY(db.open(&error));
    // ShowAllList returns newest first. The still-running send is row 0 and the first, Ok, send is
    // row 3.
    const auto rows = db.ShowAllList(&error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), 4);
    QCOMPARE(rows->at(0).Bianhao, 4);
    QCOMPARE(rows->at(0).outcome, HistoryOutcome::Unknown);
    QCOMPARE(rows->at(1).outcome, HistoryOutcome::Cancelled);
    QCOMPARE(rows->at(1).failures, QStringLiteral("XA010-0009: cancelled"));
    QCOMPARE(rows->at(1).signs, (QStringList{"XA010-0006", "XA010-0009"}));
    QCOMPARE(rows->at(2).Bianhao, 2);
    // ID 4 is the kind of a normal program send.
    QCOMPARE(rows->at(2).ID, 4);
    QCOMPARE(rows->at(2).outcome, HistoryOutcome::Failed);
    QCOMPARE(rows->at(2).failures, QStringLiteral("XA010-0009: clock (DA): no answer"));
    QCOMPARE(rows->at(2).signs, (QStringList{"XA010-0006", "XA010-0009"}));
    QCOMPARE(rows->at(3).outcome, HistoryOutcome::Ok);
    QCOMPARE(rows->at(3).signs, QStringList{"XA010-0006"});
}

void TestHistory::clearingEmptiesTablesAndTemp()
{
    HomeFixture f;
    f.record(SendType::ProgramWithSettings);
    f.record(SendType::ProgramWithSettings, ProgramKind::Special);
    f.record(SendType::ClockOnly);
    // This file sits in a subfolder of temp and no record owns it.
    writeFile(QDir(f.temp()).filePath(QStringLiteral("old/left.db")), "x");
    SendHistory history(f.home);
    QString error;
    QVERIFY(
        history.record(f.request(SendType::BrightnessOnly, ProgramKind::Normal, {"XA010-0006"}), f.settings, &error));
    // A finished send leaves an Outcome row, so Outcome is not empty before the clear either.
    QVERIFY(history.finish(TransferReport(), &error));

    HistoryDatabase db(f.home);
    QVERIFY(db.open(&error));
    // clearAll empties all nine tables and deletes every file under temp, subfolders included, but
    // keeps temp and its subfolders.
    QVERIFY2(db.clearAll(&error), qPrintable(error));

    RawHistory raw(f.dbPath());
    for (const QString& table : kTables)
        QCOMPARE(raw.count(table), 0);
    QVERIFY(QFileInfo(f.temp()).isDir());
    QVERIFY(QFileInfo(QDir(f.temp()).filePath(QStringLiteral("old"))).isDir());
    QDirIterator files(f.temp(), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(!files.hasNext());
    // Numbers are not given again: an old copy can never stand for a new record.
    QCOMPARE(f.record(SendType::ClockOnly), 5);
}

void TestHistory::clearingKeepsASendRecordedMeanwhile()
{
    HomeFixture f;
    f.record(SendType::ProgramWithSettings);
    f.record(SendType::ProgramWithSettings, ProgramKind::Special);
    HistoryDatabase db(f.home);
    QString error;
    QVERIFY(db.open(&error));
    int later = 0;
    // Another program records its send once the clear has committed, before the clear reaches the files.
    db.afterClearCommit = [&] { later = f.record(SendType::ProgramWithSettings); };
    QVERIFY2(db.clearAll(&error), qPrintable(error));
    QCOMPARE(later, 3);
    // Copies 1.db and 2.db of the cleared records are gone, while 3.db is kept because its record
    // exists.
    QCOMPARE(QDir(f.temp()).entryList(QDir::Files), QStringList{"3.db"});

    // The later record is whole: it restores with its program.
    ProgramStore store;
    HistoryRestore restore(db, f.home, store);
    // Restoring record 3 as a normal program puts its two items into the store.
    QVERIFY2(restore.GetdateFromAccess(later, SendHistory::Normal, &error), qPrintable(error));
    QCOMPARE(store.itemCount(ProgramKind::Normal), 2);
}

void TestHistory::unreadableFilesAreMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("earlierOld");
    // This is 4096 zero bytes with a text marker at offset 4, a header other than SQLite's.
    QByteArray access(4096, '\0');
    access.replace(4, 15, "Standard Jet DB");
    QTest::newRow("Access file") << access << false;
    QTest::newRow("Access file, an earlier one already moved") << access << true;
    // The SQLite header string is followed by filler bytes that do not form a valid database.
    QByteArray damaged("SQLite format 3\0", 16);
    damaged += QByteArray(4080, '\x5A');
    QTest::newRow("damaged SQLite file") << damaged << false;
}

void TestHistory::unreadableFilesAreMovedAside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, earlierOld);
    HomeFixture f;
    writeFile(f.dbPath(), content);
    if (earlierOld)
        writeFile(f.dbPath() + QStringLiteral(".old"), "earlier");
    // When history.mdb.old is already taken, the moved file gets .old.2 instead.
    const QString aside = f.dbPath() + (earlierOld ? QStringLiteral(".old.2") : QStringLiteral(".old"));

    SendHistory history(f.home);
    QString error;
    // The send is still recorded: the unreadable file is moved aside and a new history is created
    // in its place.
    QVERIFY2(history.record(f.request(SendType::ClockOnly, ProgramKind::Normal, {"XA010-0006"}), f.settings, &error),
             qPrintable(error));
    // notice() names where the file went, in native separators.
    QVERIFY(history.notice().contains(QDir::toNativeSeparators(aside)));
    QCOMPARE(readFile(aside), content);
    if (earlierOld)
        QCOMPARE(readFile(f.dbPath() + QStringLiteral(".old")), QByteArray("earlier"));
    RawHistory raw(f.dbPath());
    // The new history holds only this clock send, one List row and one SYNtime row.
    QCOMPARE(raw.count("List"), 1);
    QCOMPARE(raw.count("SYNtime"), 1);
}

void TestHistory::copiesMoveAsideWithTheirHistory_data()
{
    QTest::addColumn<QString>("state");
    // Files an earlier move left, relative to the home.
    QTest::addColumn<QStringList>("earlier");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("damaged") << "damaged" << QStringList() << ".old";
    QTest::newRow("emptied to 0 bytes") << "empty" << QStringList() << ".old";
    QTest::newRow("deleted") << "missing" << QStringList() << ".old";
    // Both history.mdb.old and temp.old already exist, so the pair moves to .old.2.
    QTest::newRow("damaged, an earlier pair moved")
        << "damaged" << QStringList{"history.mdb.old", "temp.old/1.db"} << ".old.2";
    // Only temp.old exists, yet the suffix still becomes .old.2, so the history and its copies
    // keep one shared suffix.
    QTest::newRow("emptied, only earlier copies moved") << "empty" << QStringList{"temp.old/1.db"} << ".old.2";
}

void TestHistory::copiesMoveAsideWithTheirHistory()
{
    QFETCH(QString, state);
    QFETCH(QStringList, earlier);
    QFETCH(QString, suffix);
    HomeFixture f;
    QMap<QString, QByteArray> copies;
    // Each pass adds an item before recording, so the three copies differ. Their bytes are kept by
    // file name for comparison after the move.
    for (int i = 0; i < 3; ++i) {
        f.store.createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Heure"));
        f.store.commitPending(ProgramKind::Normal);
        const int id = f.record(SendType::ProgramWithSettings);
        copies.insert(QStringLiteral("%1.db").arg(id),
                      readFile(QDir(f.temp()).filePath(QStringLiteral("%1.db").arg(id))));
    }
    QCOMPARE(copies.size(), 3);
    for (const QString& file : earlier)
        writeFile(QDir(f.home).filePath(file), "earlier");
    QByteArray content;
    // For "empty", content stays empty, so writeFile leaves a 0-byte history.
    if (state == QLatin1String("damaged"))
        content = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5A');
    if (state == QLatin1String("missing"))
        QVERIFY(QFile::remove(f.dbPath()));
    else
        writeFile(f.dbPath(), content);

    SendHistory history(f.home);
    QString error;
    QVERIFY2(history.record(f.request(SendType::ProgramWithSettings, ProgramKind::Normal, {"XA010-0006"}), f.settings,
                            &error),
             qPrintable(error));
    // The history starts over, so the new record is number 1.
    QCOMPARE(history.bianhao(), 1);
    const QString aside = f.temp() + suffix;
    QVERIFY2(history.notice().contains(QDir::toNativeSeparators(aside)), qPrintable(history.notice()));
    QDir asideDir(aside);
    // Each earlier copy is found in the moved folder with unchanged bytes.
    for (auto copy = copies.cbegin(); copy != copies.cend(); ++copy)
        QCOMPARE(readFile(asideDir.filePath(copy.key())), copy.value());
    // A deleted history has nothing to move. Otherwise the moved file holds exactly what was
    // written.
    if (state != QLatin1String("missing"))
        QCOMPARE(readFile(f.dbPath() + suffix), content);
    for (const QString& file : earlier)
        QCOMPARE(readFile(QDir(f.home).filePath(file)), QByteArray("earlier"));
    // The new history starts with its own copy beside no other.
    QCOMPARE(QDir(f.temp()).entryList(QDir::Files), QStringList{"1.db"});
    QString why;
    QVERIFY2(ProgramFile::read(QDir(f.temp()).filePath(QStringLiteral("1.db")), &why), qPrintable(why));
}

void TestHistory::numbersGoPastCopiesAlreadyInTemp()
{
    HomeFixture f;
    f.record(SendType::ClockOnly);
    HistoryDatabase db(f.home);
    QString error;
    QVERIFY(db.open(&error));
    // Copies that appeared after the open, which the next record must not take the place of.
    writeFile(QDir(f.temp()).filePath(QStringLiteral("2.db")), "a copy");
    writeFile(QDir(f.temp()).filePath(QStringLiteral("4.db")), "another copy");
    // Record 1 was a clock send with no copy, yet 2.db and 4.db exist. The new number is therefore
    // 5, one past the highest copy.
    const std::optional<int> id = db.InsertList(SendHistory::Clock, QStringLiteral("2026-01-01 00:00:00"), "x", &error);
    QVERIFY2(id, qPrintable(error));
    QCOMPARE(*id, 5);
    // And on from there.
    QCOMPARE(db.InsertList(SendHistory::Clock, QStringLiteral("2026-01-01 00:00:00"), "x", &error), 6);
}

void TestHistory::leftoversOfAnInterruptedSendAreRemoved_data()
{
    QTest::addColumn<QStringList>("leftovers");
    // Another program inside its record transaction, record 2 inserted and not committed.
    QTest::addColumn<bool>("stillWriting");
    QTest::addColumn<QStringList>("kept");
    // A temporary copy and its journal, left mid-rename, are deleted. Only 1.db, which record 1
    // owns, stays.
    QTest::newRow("stopped while renaming its copy")
        << QStringList{"2.db.Ab12Cd.tmp", "2.db.Ab12Cd.tmp-journal"} << false << QStringList{"1.db"};
    // A copy whose record was never committed is deleted.
    QTest::newRow("stopped before its commit") << QStringList{"2.db"} << false << QStringList{"1.db"};
    QTest::newRow("both") << QStringList{"2.db", "3.db.Ef56Gh.tmp"} << false << QStringList{"1.db"};
    // While another connection holds a write transaction nothing is deleted, since a copy may
    // belong to a record not yet visible.
    QTest::newRow("another program still writing")
        << QStringList{"2.db", "2.db.Ab12Cd.tmp"} << true << QStringList{"1.db", "2.db", "2.db.Ab12Cd.tmp"};
}

void TestHistory::leftoversOfAnInterruptedSendAreRemoved()
{
    QFETCH(QStringList, leftovers);
    QFETCH(bool, stillWriting);
    QFETCH(QStringList, kept);
    HomeFixture f;
    QCOMPARE(f.record(SendType::ProgramWithSettings), 1);
    std::unique_ptr<RawHistory> writer;
    if (stillWriting) {
        writer = std::make_unique<RawHistory>(f.dbPath());
        // BEGIN IMMEDIATE takes the write lock at once, so the open below sees a writer still at
        // work. ID 4 is the normal program kind.
        QVERIFY(writer->exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(writer->exec(QStringLiteral("INSERT INTO List (ID, Datatime, Name) VALUES (4, '', 'x')")));
    }
    for (const QString& file : leftovers)
        writeFile(QDir(f.temp()).filePath(file), "partial");

    HistoryDatabase db(f.home, 0);
    QString error;
    // open runs the leftover cleanup checked next.
    QVERIFY2(db.open(&error), qPrintable(error));
    QCOMPARE(QDir(f.temp()).entryList(QDir::Files), kept);
    if (!stillWriting)
        return;
    // Committed: its copy is its record's; only the temporary was left behind.
    QVERIFY(writer->exec(QStringLiteral("COMMIT")));
    writer.reset();
    HistoryDatabase again(f.home, 0);
    QVERIFY2(again.open(&error), qPrintable(error));
    // Record 2 now exists, so 2.db is kept and only the .tmp file is removed.
    QCOMPARE(QDir(f.temp()).entryList(QDir::Files), (QStringList{"1.db", "2.db"}));
}

void TestHistory::rowsSurviveReopening()
{
    HomeFixture f;
    f.record(SendType::ClockOnly);
    {
        // This connection closes at the end of the block, before the next record opens the file.
        RawHistory raw(f.dbPath());
        QSqlQuery q(raw.db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        // The schema version is kept in SQLite's user_version.
        QCOMPARE(q.value(0).toInt(), HistoryDatabase::kSchemaVersion);
    }
    // Reopening continues the numbering at 2.
    QCOMPARE(f.record(SendType::ClockOnly), 2);
    RawHistory raw(f.dbPath());
    QCOMPARE(raw.count("List"), 2);
}

void TestHistory::sendsStopWhenTheHistoryCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");
    QTest::newRow("held by another program") << "locked"
                                             << "history.mdb";
    QTest::newRow("temp is a file") << "temp file"
                                    << "temp";
    QTest::newRow("history.mdb is a folder") << "folder"
                                             << "history.mdb";
}

void TestHistory::sendsStopWhenTheHistoryCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);
    HomeFixture f;
    f.record(SendType::ClockOnly);
    std::unique_ptr<RawHistory> holder;
    if (fault == QLatin1String("locked")) {
        holder = std::make_unique<RawHistory>(f.dbPath());
        // BEGIN EXCLUSIVE keeps other connections from reading or writing the file until the
        // holder goes away.
        QVERIFY(holder->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    } else if (fault == QLatin1String("temp file")) {
        QVERIFY(QDir(f.temp()).removeRecursively());
        // temp becomes a plain file, so no copy can be written into it.
        writeFile(f.temp(), "not a folder");
    } else {
        QVERIFY(QFile::remove(f.dbPath()));
        // A folder now stands where the history file was.
        QVERIFY(QDir().mkpath(f.dbPath()));
    }

    SendHistory history(f.home, 0);
    QString error;
    QVERIFY(!history.record(f.request(SendType::ProgramWithSettings, ProgramKind::Normal, {"XA010-0006"}), f.settings,
                            &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    // A refused record leaves bianhao() at 0.
    QCOMPARE(history.bianhao(), 0);
    // Dropping the holder ends its exclusive transaction, so the file can be read below.
    holder.reset();
    if (fault == QLatin1String("locked")) {
        // Nothing of the refused record is left.
        RawHistory raw(f.dbPath());
        QCOMPARE(raw.count("List"), 1);
        // The earlier clock send made no copy, so an empty temp shows the refused program send
        // left none.
        QCOMPARE(QDir(f.temp()).entryList(QDir::Files), QStringList());
    }
}

void TestHistory::restoringSettingsRecords()
{
    HomeFixture f;
    const int hours = f.record(SendType::WorkingHoursOnly);
    const int bright = f.record(SendType::BrightnessOnly);
    const int clock = f.record(SendType::ClockOnly, ProgramKind::Normal, {"XA010-0006", "XA010-0007"},
                               QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    QString error;
    {
        IniFile ini = f.ini();
        // The ini is rewritten with default hours and brightness, so the restores below must
        // change it back to the recorded values.
        QVERIFY(WorkingHours().save(ini, &error));
        QVERIFY(Brightness().save(ini, ProgramKind::Normal, &error));
    }

    HistoryDatabase db(f.home);
    QVERIFY(db.open(&error));
    ProgramStore store;
    HistoryRestore restore(db, f.home, store);

    // The second argument is the record's kind as stored in List.ID: 2 working hours, 1
    // brightness, 0 clock.
    auto restored = restore.GetdateFromAccess(hours, 2, &error);
    QVERIFY2(restored, qPrintable(error));
    QCOMPARE(WorkingHours::load(f.ini()), someHours());
    // The returned record also carries the snapshot text as stored.
    QCOMPARE(restored->NormalPeriod.time1, f.settings.hoursSnapshot);

    restored = restore.GetdateFromAccess(bright, 1, &error);
    QVERIFY2(restored, qPrintable(error));
    QCOMPARE(Brightness::load(f.ini(), ProgramKind::Normal).index(), 3);
    QCOMPARE(restored->Bright, 3);
    QCOMPARE(restored->BrightAuto, 2);

    restored = restore.GetdateFromAccess(clock, 0, &error);
    QVERIFY2(restored, qPrintable(error));
    QCOMPARE(restored->TimeofLed, QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    // A clock record gives back its two signs, with the master flag and openFlog set.
    QCOMPARE(restored->serials(), (QStringList{"XA010-0006", "XA010-0007"}));
    QVERIFY(restored->master());
    QVERIFY(restored->openFlog);
    QCOMPARE(restored->Style, 0);
}

void TestHistory::restoringAProgramRecord_data()
{
    QTest::addColumn<bool>("special");
    QTest::newRow("normal") << false;
    QTest::newRow("special") << true;
}

void TestHistory::restoringAProgramRecord()
{
    QFETCH(bool, special);
    const ProgramKind kind = special ? ProgramKind::Special : ProgramKind::Normal;
    HomeFixture f;
    const int id = f.record(SendType::ProgramWithSettings, kind);
    QString error;
    {
        IniFile ini = f.ini();
        QVERIFY(WorkingHours().save(ini, &error));
        QVERIFY(Brightness().save(ini, kind, &error));
    }

    HistoryDatabase db(f.home);
    QVERIFY(db.open(&error));
    ProgramStore store;
    HistoryRestore restore(db, f.home, store);
    // Kind 5 is a special program send and 4 a normal one.
    const auto restored = restore.GetdateFromAccess(id, special ? 5 : 4, &error);
    QVERIFY2(restored, qPrintable(error));
    QCOMPARE(store.itemCount(kind), 2);
    // The store's editing program is switched to the restored kind.
    QCOMPARE(store.editing, kind);
    QCOMPARE(Brightness::load(f.ini(), kind).index(), 3);
    // A normal program restores the working hours and a special one the special periods.
    if (!special)
        QCOMPARE(WorkingHours::load(f.ini()), someHours());
    else
        QCOMPARE(SpecialPeriods::load(f.ini(), QDate(2026, 12, 14)).snapshot(), f.settings.periodsSnapshot);
}

void TestHistory::recordsThatCannotBeRestored_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // Each row damages record 1 in one way and gives a piece of the expected error message.
    QTest::newRow("program copy deleted") << "DELETE COPY"
                                          << "was deleted";
    QTest::newRow("no brightness row") << "DELETE FROM Bright"
                                       << "has no brightness";
    QTest::newRow("no hours row") << "DELETE FROM NormalTimePeriod"
                                  << "has no working hours";
    QTest::newRow("hours that are not a snapshot") << "UPDATE NormalTimePeriod SET time1 = 'x'"
                                                   << "cannot be read";
    QTest::newRow("no program row") << "DELETE FROM Program"
                                    << "has no program";
    QTest::newRow("brightness out of range") << "UPDATE Bright SET Bright = 9"
                                             << "not one";
    // A sign text with a separator and extra characters is refused and named in the message.
    QTest::newRow("sign that is not a serial") << "UPDATE Sn SET Sn = 'XA010-0006;FF'"
                                               << "XA010-0006;FF";
}

void TestHistory::recordsThatCannotBeRestored()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    HomeFixture f;
    const int id = f.record(SendType::ProgramWithSettings);
    // "DELETE COPY" marks deleting 1.db and is not run as SQL.
    if (damage == QLatin1String("DELETE COPY")) {
        QVERIFY(QFile::remove(QDir(f.temp()).filePath(QStringLiteral("1.db"))));
    } else {
        RawHistory raw(f.dbPath());
        QVERIFY(raw.exec(damage));
    }
    // The ini bytes are kept to show that a failed restore writes nothing.
    const QByteArray iniBefore = readFile(f.ini().path());

    HistoryDatabase db(f.home);
    QString error;
    QVERIFY(db.open(&error));
    ProgramStore store;
    // The store holds one item, so any partial restore would show.
    store.createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Heure"));
    store.commitPending(ProgramKind::Normal);
    HistoryRestore restore(db, f.home, store);
    QVERIFY(!restore.GetdateFromAccess(id, 4, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // Nothing restored: the program and the settings are as they were.
    QCOMPARE(store.itemCount(ProgramKind::Normal), 1);
    QCOMPARE(readFile(f.ini().path()), iniBefore);
}

void TestHistory::restoringTheCurrentPrograms_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("normalItems");
    QTest::addColumn<int>("specialItems");
    // The editor holds one item in each program; the latest records have 3 (normal) and 2 (special).
    QTest::newRow("both (ProgramShow)") << int(HistoryRestore::Current::Both) << 3 << 2;
    QTest::newRow("normal (CurrenShow0)") << int(HistoryRestore::Current::Normal) << 3 << 0;
    QTest::newRow("special (CurrenShow1)") << int(HistoryRestore::Current::Special) << 0 << 2;
}

void TestHistory::restoringTheCurrentPrograms()
{
    QFETCH(int, which);
    QFETCH(int, normalItems);
    QFETCH(int, specialItems);
    HomeFixture f;
    // This special record copies two items.
    f.record(SendType::ProgramWithSettings, ProgramKind::Special, {"XA010-0006"},
             QDateTime(QDate(2026, 1, 2), QTime(10, 0)));
    f.record(SendType::ProgramWithSettings, ProgramKind::Normal, {"XA010-0006"},
             QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    f.store.createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Heure"));
    f.store.commitPending(ProgramKind::Normal);
    // A third normal item is added first, so this normal record is the only one with three items,
    // and it is both the last recorded and the latest-timed.
    f.record(SendType::ProgramWithSettings, ProgramKind::Normal, {"XA010-0006"},
             QDateTime(QDate(2026, 1, 3), QTime(10, 0)));
    // A later clock send is not a program.
    f.record(SendType::ClockOnly);

    ProgramStore store;
    // The editor starts with one item in each kind.
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        store.createPending(kind, clockItem(), QStringLiteral("Heure"));
        store.commitPending(kind);
    }
    HistoryDatabase db(f.home);
    QString error;
    QVERIFY(db.open(&error));
    HistoryRestore restore(db, f.home, store);
    // The normal count of 3 shows the newest normal record is loaded, and a kind not selected ends
    // with 0 items.
    QVERIFY2(restore.restoreCurrent(HistoryRestore::Current(which), &error), qPrintable(error));
    QCOMPARE(store.itemCount(ProgramKind::Normal), normalItems);
    QCOMPARE(store.itemCount(ProgramKind::Special), specialItems);
}

// As in the other tests, the slots run under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestHistory)
#include "TestHistory.moc"
