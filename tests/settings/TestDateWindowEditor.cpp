// The date window of an item: the editor's rules, the coded bytes the sign
// receives, and the caption prefix.

#include "DateWindowEditor.h"
#include "TheDateAndTime.h"

#include <QTest>

// Checks the date window editor, which chooses from and to dates and start and end times. apply()
// writes the chosen window into a TheDateAndTime store at an item index, as packed bytes plus a
// flagged answer, and returns the caption with a date prefix. remove() takes that window off
// again, and load() fills the editor from the store or, for an empty slot, from a default date.
// The tests therefore run load, clicks and setTime calls before apply. timeRules sets the four
// time strings directly and checks how changing one of them moves the others.
class TestDateWindowEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okStoresPackedBytesAndPrefix();
    void cancelRemovesThePrefix();
    void timeRules_data();
    void timeRules();
    void nonStopAcceptsAnEarlierEndOnAnotherDay();
    void reloadShowsTheStoredWindow();
};

void TestDateWindowEditor::okStoresPackedBytesAndPrefix()
{
    TheDateAndTime windows;
    DateWindowEditor editor;
    editor.load(windows, 3, QDate(2024, 2, 1));
    editor.clickFrom(QDate(2024, 3, 1));
    editor.clickTo(QDate(2024, 3, 5));
    editor.setTime(DateWindowEditor::StartHour, QStringLiteral("08"));
    editor.setTime(DateWindowEditor::StartMinute, QStringLiteral("30"));
    editor.setTime(DateWindowEditor::EndHour, QStringLiteral("19"));
    editor.setTime(DateWindowEditor::EndMinute, QStringLiteral("00"));
    const QString caption = editor.apply(windows, 3, QStringLiteral("12:Texte.0"));
    QCOMPARE(caption, QStringLiteral("1/3 To 5/3  12:Texte.0"));
    // The packed bytes repeat the chosen dates and times two decimal digits per byte, as the hex
    // shows.
    QCOMPARE(windows.date_time(3).left(10), QByteArray::fromHex("24030124030508301900"));
    // Tanswer holds 15 bytes: a flag byte of 01, then the packed bytes, then zero padding.
    QCOMPARE(windows.Tanswer(3), QByteArray::fromHex("01240301240305083019000000000000").left(15));
    // A new window replaces the old prefix, and the whole item number stays.
    editor.clickTo(QDate(2024, 3, 9));
    QCOMPARE(editor.apply(windows, 3, caption), QStringLiteral("1/3 To 9/3  12:Texte.0"));
}

void TestDateWindowEditor::cancelRemovesThePrefix()
{
    TheDateAndTime windows;
    DateWindowEditor editor;
    editor.load(windows, 0, QDate(2024, 3, 1));
    const QString caption = editor.apply(windows, 0, QStringLiteral("1:Date"));
    // remove() strips the prefix, sets the flag to 0 and zeroes only the first byte of Tanswer.
    QCOMPARE(DateWindowEditor::remove(windows, 0, caption), QStringLiteral("1:Date"));
    QCOMPARE(int(windows.flag(0)), 0);
    QCOMPARE(windows.Tanswer(0).at(0), '\0');
    QCOMPARE(windows.Tanswer(0).mid(1), windows.date_time(0)); // the coded bytes are kept
    // A caption with no prefix comes back unchanged.
    QCOMPARE(DateWindowEditor::remove(windows, 0, QStringLiteral("1:Date")), QStringLiteral("1:Date"));
}

void TestDateWindowEditor::timeRules_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("after"); // start-end

    // From 09:30-18:45, changing the start hour to 10 also sets the end hour to 10, and changing
    // the start minute to 15 also sets the end minute to 15.
    QTest::newRow("start hour moves the end hour") << int(DateWindowEditor::StartHour) << "10" << "10:30-10:45";
    QTest::newRow("start minute moves the end minute") << int(DateWindowEditor::StartMinute) << "15" << "09:15-18:15";
    QTest::newRow("end hour") << int(DateWindowEditor::EndHour) << "20" << "09:30-20:45";
    // An end hour earlier than the start hour is refused and all four times stay as they were.
    QTest::newRow("end hour before the start refused") << int(DateWindowEditor::EndHour) << "07" << "09:30-18:45";
    QTest::newRow("end minute") << int(DateWindowEditor::EndMinute) << "05" << "09:30-18:05";
}

void TestDateWindowEditor::timeRules()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, after);
    DateWindowEditor editor;
    // The times are two-character strings set directly, without load().
    editor.startHour = "09";
    editor.startMinute = "30";
    editor.endHour = "18";
    editor.endMinute = "45";
    editor.setTime(DateWindowEditor::Field(field), value);
    QCOMPARE(editor.startHour + ":" + editor.startMinute + "-" + editor.endHour + ":" + editor.endMinute, after);
}

void TestDateWindowEditor::nonStopAcceptsAnEarlierEndOnAnotherDay()
{
    DateWindowEditor editor;
    editor.clickFrom(QDate(2024, 3, 1));
    editor.clickTo(QDate(2024, 3, 3));
    // In non-stop mode with the end on a later day, an end hour earlier than the start hour is
    // accepted.
    editor.setNonStop(true);
    editor.setTime(DateWindowEditor::StartHour, "20");
    editor.setTime(DateWindowEditor::EndHour, "06");
    QCOMPARE(editor.endHour, QStringLiteral("06"));
    editor.clickTo(QDate(2024, 2, 1)); // before the start: refused
    QCOMPARE(editor.to, QDate(2024, 3, 3));
}

void TestDateWindowEditor::reloadShowsTheStoredWindow()
{
    TheDateAndTime windows;
    DateWindowEditor editor;
    editor.clickFrom(QDate(2024, 3, 1));
    editor.clickTo(QDate(2024, 3, 5));
    editor.setTime(DateWindowEditor::StartHour, "08");
    editor.setTime(DateWindowEditor::EndHour, "19");
    editor.apply(windows, 5, QStringLiteral("6:Heure"));

    DateWindowEditor again;
    // A filled slot shows its stored dates and times and ignores the default date passed in.
    again.load(windows, 5, QDate(2030, 1, 1));
    QCOMPARE(again.from, QDate(2024, 3, 1));
    QCOMPARE(again.to, QDate(2024, 3, 5));
    QCOMPARE(again.startHour + again.endHour, QStringLiteral("0819"));
    DateWindowEditor empty;
    // Slot 6 was never applied, so the editor shows the default date and an end time of 23:59.
    empty.load(windows, 6, QDate(2030, 1, 1));
    QCOMPARE(empty.from, QDate(2030, 1, 1));
    QCOMPARE(empty.endHour + empty.endMinute, QStringLiteral("2359"));
}

QTEST_GUILESS_MAIN(TestDateWindowEditor)
#include "TestDateWindowEditor.moc"
