// Special periods: ordering of the six entries, the payload, the snapshot,
// and what is read back from the configuration.

#include "IniFile.h"
#include "SpecialPeriods.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks SpecialPeriods: six date-and-time entries that form three start-end rows, each row with
// its own disable box, measured against the fixed day kToday. pickDate and pickField edit entries
// so that an end is never earlier than its start and later entries follow earlier ones. payload()
// gives twelve digits per entry, snapshot() and fromSnapshot() convert to and from an 87-character
// string, and load() and save() use the time section of an ini file. load() can also take the
// state currently shown and keeps it when a stored date is unreadable, then reports the expected
// date format in an error string.
const QDate kToday(2026, 12, 13);

// Formats an entry as its date followed by hour:minute, so a single comparison covers both the
// date and the time strings.
QString entryText(const SpecialPeriods& periods, int i)
{
    const SpecialPeriods::Entry& e = periods.entry(i);
    return e.date.toString(QStringLiteral("yyyy-MM-dd ")) + e.hour + QLatin1Char(':') + e.minute;
}

} // namespace

class TestSpecialPeriods : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsSendTodaySixTimes();
    void disabledRowSendsAnEmptyPeriod();
    void endBeforeStartMovesBack();
    void laterStartPushesTheRowsAfter();
    void startTimeCopiedToTheEnd();
    void loadingReplacesPastDates();
    void badStoredDateStopsTheLoading();
    void snapshotRoundTrip();
    void snapshotsThatAreNot_data();
    void snapshotsThatAreNot();
};

void TestSpecialPeriods::defaultsSendTodaySixTimes()
{
    QTemporaryDir dir;
    const SpecialPeriods periods = SpecialPeriods::load(IniFile(dir.filePath("vivizudu.ini")), kToday);
    // With no stored keys, every entry is today at 00:00, so the same twelve digits repeat six
    // times and no row is disabled.
    QCOMPARE(periods.payload(), QByteArray("202612130000").repeated(6));
    for (int row = 1; row <= 3; ++row)
        QVERIFY(!periods.rowDisabled(row));
}

void TestSpecialPeriods::disabledRowSendsAnEmptyPeriod()
{
    SpecialPeriods periods(kToday);
    periods.pickDate(3, kToday.addDays(2));
    periods.pickField(5, QStringLiteral("08"));
    periods.pickDate(4, kToday.addDays(5));
    periods.pickField(8, QStringLiteral("30"));
    // Disabling row 2 makes its end slot at offset 36 repeat its start slot at offset 24, two days
    // after today at 08:00, so the sign gets an empty period.
    periods.setRowDisabled(2, true);
    const QByteArray payload = periods.payload();
    QCOMPARE(payload.mid(24, 12), QByteArray("202612150800"));
    QCOMPARE(payload.mid(36, 12), payload.mid(24, 12));
    // The entries themselves are kept for when the row comes back.
    QCOMPARE(entryText(periods, 4), QStringLiteral("2026-12-18 08:30"));
}

void TestSpecialPeriods::endBeforeStartMovesBack()
{
    SpecialPeriods periods(kToday);
    periods.pickDate(1, kToday.addDays(3));
    // Field 1 is entry 1's hour; when entry 2 is then picked earlier than entry 1, it takes entry
    // 1's date and time.
    periods.pickField(1, QStringLiteral("10"));
    periods.pickDate(2, kToday.addDays(1)); // before its start
    QCOMPARE(entryText(periods, 2), entryText(periods, 1));
}

void TestSpecialPeriods::laterStartPushesTheRowsAfter()
{
    SpecialPeriods periods(kToday);
    // Moving entry 1 ten days later pulls every later entry, still at today, up to that same date.
    periods.pickDate(1, kToday.addDays(10));
    for (int i = 2; i <= 6; ++i)
        QCOMPARE(periods.entry(i).date, kToday.addDays(10));
}

void TestSpecialPeriods::startTimeCopiedToTheEnd()
{
    SpecialPeriods periods(kToday);
    periods.pickDate(4, kToday.addDays(1));
    periods.pickField(5, QStringLiteral("18")); // row 2's start hour
    QCOMPARE(periods.entry(4).hour, QStringLiteral("18"));
    periods.pickField(8, QStringLiteral("45")); // an end minute copies nothing back
    QCOMPARE(periods.entry(3).minute, QStringLiteral("00"));
    QCOMPARE(periods.entry(4).minute, QStringLiteral("45"));
}

void TestSpecialPeriods::loadingReplacesPastDates()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("vivizudu.ini"));
    // Dates are stored as dd-MM-yyyy. A past date loads as today and a future date as stored, a
    // one-digit time falls back to 00, and a SpecialTimeCheck of 1 disables its row.
    ini.writeString("time", "SpecialTimeYear1", "01-01-2020");
    ini.writeString("time", "SpecialTimeYear2", "24-12-2027");
    ini.writeString("time", "SpecialTime3", "7");
    ini.writeString("time", "SpecialTimeCheck3", "1");
    const SpecialPeriods periods = SpecialPeriods::load(ini, kToday);
    QCOMPARE(periods.entry(1).date, kToday);
    QCOMPARE(periods.entry(2).date, QDate(2027, 12, 24));
    QCOMPARE(periods.field(3), QStringLiteral("00")); // not a two-digit time
    QVERIFY(periods.rowDisabled(3));
    QCOMPARE(ini.readString("time", "SpecialTimeYear1"), QStringLiteral("01-01-2020")); // kept until validated
}

void TestSpecialPeriods::badStoredDateStopsTheLoading()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("vivizudu.ini"));
    // The second date has the wrong format, so loading stops there: entry 1 is loaded, entry 3
    // stays at today although its stored date is valid, and the error names the expected format.
    ini.writeString("time", "SpecialTimeYear1", "24-12-2027");
    ini.writeString("time", "SpecialTimeYear2", "2027-12-24");
    ini.writeString("time", "SpecialTimeYear3", "31-12-2027");
    QString error;
    const SpecialPeriods periods = SpecialPeriods::load(ini, kToday, &error);
    QCOMPARE(error, QStringLiteral("dd-MM-yyyy"));
    QCOMPARE(periods.entry(1).date, QDate(2027, 12, 24));
    QCOMPARE(periods.entry(3).date, kToday);

    // Over what was shown before: the bad entry, those after it, the fields
    // and the row boxes keep their previous values.
    SpecialPeriods shown(kToday);
    shown.pickDate(6, QDate(2028, 2, 2));
    shown.pickField(3, QStringLiteral("07"));
    shown.setRowDisabled(1, true);
    ini.writeString("time", "SpecialTime3", "11");
    // With a shown state, a failed load keeps the shown dates from the bad entry on, along with
    // the shown fields and row boxes, even though SpecialTime3 now holds 11.
    const SpecialPeriods kept = SpecialPeriods::load(ini, kToday, shown, &error);
    QCOMPARE(error, QStringLiteral("dd-MM-yyyy"));
    QCOMPARE(kept.entry(1).date, QDate(2027, 12, 24));
    for (int i = 2; i <= 6; ++i)
        QCOMPARE(kept.entry(i).date, shown.entry(i).date);
    QCOMPARE(kept.field(3), QStringLiteral("07"));
    QVERIFY(kept.rowDisabled(1));

    // A readable file replaces everything, and a missing date shows today.
    ini.removeKey("time", "SpecialTimeYear2");
    const SpecialPeriods loaded = SpecialPeriods::load(ini, kToday, shown, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(loaded.entry(2).date, kToday);
    QCOMPARE(loaded.entry(6).date, kToday);
    QCOMPARE(loaded.field(3), QStringLiteral("11"));
    QVERIFY(!loaded.rowDisabled(1));
}

void TestSpecialPeriods::snapshotRoundTrip()
{
    SpecialPeriods periods(kToday);
    periods.pickDate(1, QDate(2027, 1, 2));
    periods.pickField(1, QStringLiteral("08"));
    periods.pickDate(2, QDate(2027, 1, 4));
    periods.pickField(4, QStringLiteral("30"));
    periods.setRowDisabled(3, true);
    const QString snapshot = periods.snapshot();
    // 87 characters are six ten-character dates, then twelve two-digit time fields, then one flag
    // per row; the last three characters, 001, mark row 3 disabled.
    QCOMPARE(snapshot.size(), 87);
    QCOMPARE(snapshot.left(20), QStringLiteral("02-01-202704-01-2027"));
    QCOMPARE(snapshot.mid(84), QStringLiteral("001"));
    const auto restored = SpecialPeriods::fromSnapshot(snapshot);
    QVERIFY(restored);
    QVERIFY(*restored == periods);

    QTemporaryDir dir;
    IniFile ini(dir.filePath("vivizudu.ini"));
    // Saving the restored value and loading it back gives equal periods, so the snapshot, ini and
    // in-memory forms agree.
    QVERIFY(restored->save(ini));
    QVERIFY(SpecialPeriods::load(ini, kToday) == periods);
}

void TestSpecialPeriods::snapshotsThatAreNot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("message");
    const QString good = SpecialPeriods(kToday).snapshot();
    // Text with no dash is not taken for a snapshot and gives no message; malformed text that does
    // look like one gets a message beginning with time: and ending with the date format.
    QTest::newRow("no dash: not a snapshot") << QStringLiteral("0").repeated(87) << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("short") << good.left(80) << true;
    // The edited positions follow the layout: 0-1 is the first day, 62-63 is entry 1's minute
    // field and 86 is row 3's flag.
    QTest::newRow("bad date") << QString(good).replace(0, 2, QStringLiteral("32")) << true;
    QTest::newRow("letter for a flag") << QString(good).replace(86, 1, QLatin1Char('x')) << true;
    QTest::newRow("minute 75") << QString(good).replace(62, 2, QStringLiteral("75")) << true;
}

void TestSpecialPeriods::snapshotsThatAreNot()
{
    QFETCH(QString, text);
    QFETCH(bool, message);
    QString error;
    QVERIFY(!SpecialPeriods::fromSnapshot(text, &error));
    QCOMPARE(!error.isEmpty(), message);
    if (message) {
        QVERIFY(error.startsWith(QStringLiteral("time:")));
        QVERIFY(error.endsWith(QStringLiteral("\ndd-MM-yyyy")));
    }
}

QTEST_GUILESS_MAIN(TestSpecialPeriods)
#include "TestSpecialPeriods.moc"
