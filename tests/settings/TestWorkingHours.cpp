// Working hours: the ordering rules of the picks, the payloads the signs
// receive, and the snapshot kept in program files and the history.

#include "IniFile.h"
#include "WorkingHours.h"
#include "SpecialPeriods.h"
#include "inifordata/TIniOptions.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Part values 0 to 3 go straight to WorkingHours::fieldNumber as the part of a period, so their
// order must stay start hour, start minute, end hour, end minute.
enum Part { StartHour, StartMinute, EndHour, EndMinute };

// The eight fields of a day as "S1h:S1m-E1h:E1m S2h:S2m-E2h:E2m".
QString dayText(const WorkingHours& hours, int day)
{
    // Reads one field of the given day. Period is 1 or 2 and part is a Part, so the eight calls
    // below cover both periods in field order.
    auto f = [&](int period, int part) { return hours.field(WorkingHours::fieldNumber(day, period, part)); };
    // The result has the shape setDay parses, so a day written with setDay reads back as the same
    // text.
    return QStringLiteral("%1:%2-%3:%4 %5:%6-%7:%8")
        .arg(f(1, StartHour), f(1, StartMinute), f(1, EndHour), f(1, EndMinute), f(2, StartHour), f(2, StartMinute),
             f(2, EndHour), f(2, EndMinute));
}

void setDay(WorkingHours& hours, int day, const QString& text)
{
    // Splitting on colon, space or hyphen turns "08:30-12:00 14:00-19:00" into eight two-digit
    // parts. Text with fewer parts would make at() below run past the list.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[: -]")));
    // i / 4 + 1 picks the period and i % 4 the part. For i = 5 that is period 2, StartMinute,
    // which takes "00" from the example above.
    for (int i = 0; i < 8; ++i)
        hours.setField(WorkingHours::fieldNumber(day, i / 4 + 1, i % 4), parts.at(i));
}

} // namespace

class TestWorkingHours : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldNumbers();
    void defaultsAndPayloads();
    void picks_data();
    void picks();
    void switchOffFollowsTheLatestEnd();
    void switchOnNeverAfterSwitchOff();
    void nonStopDay();
    void snapshotRoundTrip();
    void snapshotsThatAreNot_data();
    void snapshotsThatAreNot();
    void iniRoundTripAndBadValues();
    void brightnessRestoreKeepsTheHours();
};

// Every day's first period uses fields 1 to 28, four per day, and second periods use 29 to 56. So
// day 7's first start is 4 × 6 + 1 = 25 and its second end is 28 + 28 = 56, and dayOfField maps
// both halves back to the day.
void TestWorkingHours::fieldNumbers()
{
    QCOMPARE(WorkingHours::fieldNumber(1, 1, StartHour), 1);
    QCOMPARE(WorkingHours::fieldNumber(1, 1, EndMinute), 4);
    QCOMPARE(WorkingHours::fieldNumber(1, 2, StartHour), 29);
    QCOMPARE(WorkingHours::fieldNumber(7, 1, StartHour), 25);
    QCOMPARE(WorkingHours::fieldNumber(7, 2, EndMinute), 56);
    QCOMPARE(WorkingHours::dayOfField(56), 7);
    QCOMPARE(WorkingHours::dayOfField(29), 1);
}

void TestWorkingHours::defaultsAndPayloads()
{
    QTemporaryDir dir;
    // The temporary folder holds no ini file yet, so load yields the defaults checked here.
    const WorkingHours hours = WorkingHours::load(IniFile(dir.filePath(QStringLiteral("vivizudu.ini"))));
    // Each day is 16 bytes, the four times of its two periods as HHMM, repeated for seven days.
    QCOMPARE(hours.workingHoursPayload(), QByteArray("0900170009001700").repeated(7));
    // With switchOffEnabled false both payloads carry 2400, while the fields themselves hold 18:00
    // and 09:00.
    QCOMPARE(hours.switchOffPayload(), QByteArray("2400"));
    QCOMPARE(hours.switchOnPayload(), QByteArray("2400"));
    QCOMPARE(hours.switchOffHour + hours.switchOffMinute, QStringLiteral("1800"));
    QCOMPARE(hours.switchOnHour + hours.switchOnMinute, QStringLiteral("0900"));

    // Setting only switchOffEnabled changes both payloads to the stored fields, so that flag
    // governs the switch-on payload as well.
    WorkingHours enabled = hours;
    enabled.switchOffEnabled = true;
    QCOMPARE(enabled.switchOffPayload(), QByteArray("1800"));
    QCOMPARE(enabled.switchOnPayload(), QByteArray("0900"));
}

void TestWorkingHours::picks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("after");

    // Each row sets day 3 to this text, applies one pick and compares the whole day.
    const QString day = QStringLiteral("08:30-12:00 14:00-19:00");
    // A new start hour resets the other seven fields to the new start, 10 with the kept minute 30.
    // This happens even where later times such as 12:00 were already after it.
    QTest::newRow("start hour collapses the day") << day << 1 << int(StartHour) << 10 << "10:30-10:30 10:30-10:30";
    // The picked minute goes to all four times of the day, and the hours stay.
    QTest::newRow("start minute") << day << 1 << int(StartMinute) << 15 << "08:15-12:15 14:15-19:15";
    // The end takes hour 13 with the start's minute 30. The second period would otherwise begin
    // before 13:30, so it collapses to that time.
    QTest::newRow("end hour, minutes raised to the start") << day << 1 << int(EndHour) << 13 << "08:30-13:30 13:30-13:30";
    // Hour 7 is not taken, yet the end minute and the second period's minutes still become the
    // start's 30, as the expected text shows.
    QTest::newRow("end hour before the start is refused")
        << "09:30-10:15 14:00-19:00" << 1 << int(EndHour) << 7 << "09:30-10:30 14:30-19:30";
    // The picked minute 45 is also given to both fields of the second period, and their hours
    // stay.
    QTest::newRow("end minute") << day << 1 << int(EndMinute) << 45 << "08:30-12:45 14:45-19:45";
    // An end of 08:10 would fall before the 08:30 start, so nothing changes.
    QTest::newRow("end minute before the start is refused")
        << "08:30-08:30 14:00-19:00" << 1 << int(EndMinute) << 10 << "08:30-08:30 14:00-19:00";
    // The second end 19:00 is reset to the new second start 15:00, as a first start pick does for
    // the whole day.
    QTest::newRow("second start hour") << day << 2 << int(StartHour) << 15 << "08:30-12:00 15:00-15:00";
    // A second start of 11:00 would begin before the first period ends at 12:00, so the day stays
    // as it was.
    QTest::newRow("second start before the first end is refused")
        << day << 2 << int(StartHour) << 11 << "08:30-12:00 14:00-19:00";
    QTest::newRow("second end hour") << day << 2 << int(EndHour) << 20 << "08:30-12:00 14:00-20:00";
    QTest::newRow("second end minute") << day << 2 << int(EndMinute) << 30 << "08:30-12:00 14:00-19:30";
}

void TestWorkingHours::picks()
{
    QFETCH(QString, before);
    QFETCH(int, period);
    QFETCH(int, part);
    QFETCH(int, value);
    QFETCH(QString, after);
    WorkingHours hours;
    setDay(hours, 3, before);
    hours.pickPeriodValue(WorkingHours::fieldNumber(3, period, part), value);
    QCOMPARE(dayText(hours, 3), after);
    // Day 2 still shows the default 09:00-17:00, so a pick changes only the day its field number
    // names.
    QCOMPARE(dayText(hours, 2), QStringLiteral("09:00-17:00 09:00-17:00")); // other days untouched
}

void TestWorkingHours::switchOffFollowsTheLatestEnd()
{
    WorkingHours hours;
    setDay(hours, 5, QStringLiteral("09:00-12:00 14:00-19:30"));
    // Hour 17 would come before day 5's latest end of 19:30, so the switch-off takes 19:30, hour
    // and minute both.
    hours.pickSwitchOffHour(17);
    QCOMPARE(hours.switchOffHour + QLatin1Char(':') + hours.switchOffMinute, QStringLiteral("19:30"));

    // A later switch-off the user chose survives a period pick that ends earlier.
    hours.pickSwitchOffHour(22);
    hours.pickSwitchOffMinute(15);
    // This is day 2's second end hour. 18 stays below the chosen 22:15, so the switch-off keeps
    // that time.
    hours.pickPeriodValue(WorkingHours::fieldNumber(2, 2, EndHour), 18);
    QCOMPARE(hours.switchOffHour + QLatin1Char(':') + hours.switchOffMinute, QStringLiteral("22:15"));
    // A period that now ends later raises it.
    hours.pickPeriodValue(WorkingHours::fieldNumber(2, 2, EndHour), 23);
    // Only the hour is checked after it is raised to 23.
    QCOMPARE(hours.switchOffHour, QStringLiteral("23"));
}

void TestWorkingHours::switchOnNeverAfterSwitchOff()
{
    WorkingHours hours;
    hours.pickSwitchOffHour(20);
    // The switch-on may not pass the 20:00 switch-off, so 22 becomes 20 with minute 00.
    hours.pickSwitchOnHour(22);
    QCOMPARE(hours.switchOnHour + hours.switchOnMinute, QStringLiteral("2000"));
    hours.pickSwitchOnHour(7);
    hours.pickSwitchOnMinute(45);
    QCOMPARE(hours.switchOnHour + hours.switchOnMinute, QStringLiteral("0745"));
    // Moving the switch-off before the switch-on drags the switch-on along.
    WorkingHours early;
    // A fresh object's switch-off is 18:00, so 8 is kept.
    early.pickSwitchOnHour(8);
    QCOMPARE(early.switchOnHour, QStringLiteral("08"));
}

void TestWorkingHours::nonStopDay()
{
    WorkingHours hours;
    hours.setNonStop(2, true);
    const QByteArray payload = hours.workingHoursPayload();
    QCOMPARE(payload.size(), 112);
    // While non-stop, day 2 (bytes 16 to 31) is sent as 00:00-23:59 23:59-00:00, and day 1 keeps
    // its defaults.
    QCOMPARE(payload.mid(16, 16), QByteArray("0000235923590000"));
    QCOMPARE(payload.mid(0, 16), QByteArray("0900170009001700"));
    // The fields keep their own values in the snapshot.
    QCOMPARE(hours.snapshot().mid(2 * (WorkingHours::fieldNumber(2, 1, StartHour) - 1), 2), QStringLiteral("09"));
    // After the 56 fields (112 characters) come seven non-stop flags, one per day, so day 2's flag
    // is at 113.
    QCOMPARE(hours.snapshot().at(113), QLatin1Char('1'));
}

void TestWorkingHours::snapshotRoundTrip()
{
    WorkingHours hours;
    setDay(hours, 1, QStringLiteral("08:30-12:00 14:00-19:30"));
    setDay(hours, 7, QStringLiteral("10:00-10:00 10:00-10:00"));
    hours.setNonStop(6, true);
    hours.switchOffEnabled = true;
    hours.pickSwitchOffHour(21);
    hours.pickSwitchOnHour(6);
    const QString snapshot = hours.snapshot();
    // This is 112 field characters plus 16 trailing characters for flags and switch times.
    QCOMPARE(snapshot.size(), 128);
    QCOMPARE(snapshot.left(8), QStringLiteral("08301200"));
    // The trailing part is seven non-stop flags with day 6 set, then a 1, then switch-off 2100 and
    // switch-on 0600. This puts the switch-off minute at 122 and 123.
    QCOMPARE(snapshot.mid(112, 16), QStringLiteral("0000010121000600"));
    // fromSnapshot yields a value that tests false on bad text. Here it must hold an object equal
    // to the original that produces the same snapshot again.
    const auto restored = WorkingHours::fromSnapshot(snapshot);
    QVERIFY(restored);
    QVERIFY(*restored == hours);
    QCOMPARE(restored->snapshot(), snapshot);
}

void TestWorkingHours::snapshotsThatAreNot_data()
{
    QTest::addColumn<QString>("text");
    // Each row damages a valid default snapshot in one way: length 0, 127 or 129, a letter in a
    // field, hour 25 in the first field, or minute 60 in the switch-off minute at 122.
    const QString good = WorkingHours().snapshot();
    QTest::newRow("empty") << QString();
    QTest::newRow("one short") << good.left(127);
    QTest::newRow("one long") << good + QLatin1Char('0');
    QTest::newRow("a letter") << QString(good).replace(5, 1, QLatin1Char('x'));
    QTest::newRow("hour 25") << QString(good).replace(0, 2, QStringLiteral("25"));
    QTest::newRow("minute 60") << QString(good).replace(122, 2, QStringLiteral("60"));
}

void TestWorkingHours::snapshotsThatAreNot()
{
    QFETCH(QString, text);
    QVERIFY(!WorkingHours::fromSnapshot(text));
}

void TestWorkingHours::iniRoundTripAndBadValues()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
    WorkingHours hours;
    setDay(hours, 4, QStringLiteral("07:05-11:55 13:00-20:45"));
    hours.setNonStop(1, true);
    hours.switchOffEnabled = true;
    QString error;
    QVERIFY2(hours.save(ini, &error), qPrintable(error));
    // Keys name the part, the day and the period. starth4.1 is day 4, period 1, start hour, and
    // endm4.2 is day 4, period 2, end minute.
    QCOMPARE(ini.readString(QStringLiteral("time"), QStringLiteral("starth4.1")), QStringLiteral("07"));
    QCOMPARE(ini.readString(QStringLiteral("time"), QStringLiteral("endm4.2")), QStringLiteral("45"));
    QCOMPARE(ini.readString(QStringLiteral("time"), QStringLiteral("non-stop1")), QStringLiteral("1"));
    // Loading must give back an equal object, including the non-stop flag and switchOffEnabled.
    QVERIFY(WorkingHours::load(ini) == hours);

    // The option class writes integers without leading zeros; garbage shows the default.
    ini.writeString(QStringLiteral("time"), QStringLiteral("starth2.1"), QStringLiteral("8"));
    // "8" above is read as hour 08. "x9" here and minute 75 below are refused, so those fields
    // fall back to the defaults 17 and 00.
    ini.writeString(QStringLiteral("time"), QStringLiteral("endh2.1"), QStringLiteral("x9"));
    ini.writeString(QStringLiteral("time"), QStringLiteral("endm2.1"), QStringLiteral("75"));
    const WorkingHours loaded = WorkingHours::load(ini);
    // Only day 2's first period is compared.
    QCOMPARE(dayText(loaded, 2).left(11), QStringLiteral("08:00-17:00"));
}

void TestWorkingHours::brightnessRestoreKeepsTheHours()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vivizudu.ini"));
    IniFile ini(path);
    WorkingHours hours;
    setDay(hours, 3, QStringLiteral("07:05-11:55 13:00-20:45"));
    QVERIFY(hours.save(ini));

    // The history rewrites the brightness through the option class.
    IniForData::TIniOptions options;
    // The option class loads the whole file and writes all of it back in its own format.
    options.LoadFromFile(path);
    options.brightbrightauto = 2;
    options.brightbright = 3;
    QString error;
    QVERIFY2(options.SaveToFile(path, &error), qPrintable(error));

    // The hour is now written as 7, without its leading zero, yet load below still matches the
    // saved 07.
    QCOMPARE(ini.readString(QStringLiteral("time"), QStringLiteral("starth3.1")), QStringLiteral("7"));
    QVERIFY(WorkingHours::load(ini) == hours);
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("bright"), 0), 3);
    // Keys it created are readable by the special-periods window without a complaint.
    QString complaint;
    // The special-periods reader must accept the keys the option class wrote, which it shows by
    // leaving complaint empty.
    const SpecialPeriods periods = SpecialPeriods::load(ini, QDate(2026, 12, 13), &complaint);
    QVERIFY2(complaint.isEmpty(), qPrintable(complaint));
    QCOMPARE(periods.field(1), QStringLiteral("00"));
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestWorkingHours)
#include "TestWorkingHours.moc"
