// The program store: codes, date windows, and the operations that keep the
// item tables and the program lists in step.

#include "ItemCaption.h"
#include "ItemCodes.h"
#include "ProgramStore.h"
#include "ProgramTitle.h"
#include "TLedProgram.h"
#include "UnsavedPrograms.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Builds an item with the given kind code, text and sign class; the tests use the sign class to
// see whether XBXCarray travels with an item or stays with its table position.
TheAnimationItem item(quint8 kind, const QString& text, qint32 signClass = 2)
{
    TheAnimationItem i;
    i.nameint = kind;
    i.datastring = text;
    i.XBXCarray = signClass;
    return i;
}

// Adds committed items labelled A, B, C ...
void fill(ProgramStore& store, ProgramKind kind, int count)
{
    for (int i = 0; i < count; ++i) {
        // Labels cycle through A to Z by i % 26, and the sign class passed is i, so the item
        // committed at position p starts with XBXCarray p.
        const QString label = QString(QChar('A' + i % 26));
        // Each item is created pending and then committed at once; when the program is full
        // createPending fails, and QVERIFY then returns from this helper only, so the calling test
        // goes on.
        QVERIFY(store.createPending(kind, item(KindCode::kText, label, i), label));
        QVERIFY(store.commitPending(kind));
    }
}

// Reads each row's caption in row order, and a pending row is included because rowCount counts it.
QStringList listCaptions(ProgramStore& store, ProgramKind kind)
{
    QStringList list;
    for (int row = 0; row < store.list(kind).rowCount(); ++row)
        list << store.list(kind).caption(row);
    return list;
}

} // namespace

// Each private slot is a Qt Test case, and each slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestProgramModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindCodes_data();
    void kindCodes();
    void effectCodes();
    void sliders_data();
    void sliders();
    void packedBits();
    void dateWindows();
    void captions_data();
    void captions();
    void limits_data();
    void limits();
    void pendingItem();
    void removeRenumbersAndShifts();
    void moveKeepsNumbersAndPrefixes();
    void specialItemsStayChecked();
    void clearResetsDateWindows();
    void replaceAnimationItems_data();
    void replaceAnimationItems();
    void modifiedFollowsTheChanges_data();
    void modifiedFollowsTheChanges();
    void title_data();
    void title();
};

void TestProgramModel::kindCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind"); // -1: no kind
    // Codes 1 to 200 all map to the animation kind, 238 to 241 and 246 each map to one other kind,
    // and 0, 201 and 242 map to none.
    QTest::newRow("first animation") << 1 << int(TLedProgram::mbAnimination);
    QTest::newRow("last animation") << 200 << int(TLedProgram::mbAnimination);
    QTest::newRow("201") << 201 << -1;
    QTest::newRow("zero") << 0 << -1;
    QTest::newRow("date") << 238 << int(TLedProgram::mbdate);
    QTest::newRow("clock") << 239 << int(TLedProgram::mbtime);
    QTest::newRow("temperature") << 240 << int(TLedProgram::mbtemp);
    QTest::newRow("text") << 241 << int(TLedProgram::mbtext);
    QTest::newRow("242") << 242 << -1;
    QTest::newRow("text2") << 246 << int(TLedProgram::mbtext2);
}

void TestProgramModel::kindCodes()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    const auto found = KindCode::kindOf(quint8(code));
    // A code with no kind is compared as -1, the same sentinel the data column uses.
    QCOMPARE(found ? int(*found) : -1, kind);
    // Only non-animation kinds are checked in reverse, because 200 codes share the animation kind
    // and codeOf can give back only one of them.
    if (found && *found != TLedProgram::mbAnimination)
        QCOMPARE(int(KindCode::codeOf(*found)), code);
}

void TestProgramModel::effectCodes()
{
    // Positions 0 to 16 must each read back to the same position, and none of them may be stored
    // as 17.
    for (int position = 0; position <= 16; ++position) {
        const quint8 code = ItemCodes::effectCodeOfPosition(position);
        QVERIFY(code != 17);
        QCOMPARE(ItemCodes::effectPositionOfCode(code), position);
    }
    // With eighteen effects the last one stores 18 as well, and reads back as 16.
    QCOMPARE(int(ItemCodes::effectCodeOfPosition(17)), 18);
    // Positions 16 and 17 both store 18, and 18 reads back as 16, so position 17 cannot round-trip
    // and the loop above stops at 16; position 15 stores 16, just below the unused 17.
    QCOMPARE(int(ItemCodes::effectCodeOfPosition(16)), 18);
    QCOMPARE(int(ItemCodes::effectCodeOfPosition(15)), 16);
}

void TestProgramModel::sliders_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("pause");
    // Going from slider position 1 to 5, the speed code falls 7, 5, 3, 2, 1 while the pause code
    // rises 1, 3, 5, 7, 9.
    QTest::newRow("1") << 1 << 7 << 1;
    QTest::newRow("2") << 2 << 5 << 3;
    QTest::newRow("3") << 3 << 3 << 5;
    QTest::newRow("4") << 4 << 2 << 7;
    QTest::newRow("5") << 5 << 1 << 9;
}

void TestProgramModel::sliders()
{
    QFETCH(int, position);
    QFETCH(int, speed);
    QFETCH(int, pause);
    QCOMPARE(int(ItemCodes::speedCodeOfSlider(position)), speed);
    QCOMPARE(int(ItemCodes::pauseCodeOfSlider(position)), pause);
    // The reverse lookups must return the listed slider position for each code in the row.
    QCOMPARE(ItemCodes::sliderOfSpeedCode(quint8(speed)), position);
    QCOMPARE(ItemCodes::sliderOfPauseCode(quint8(pause)), position);
    QCOMPARE(ItemCodes::sliderOfSpeedCode(4), 0); // no slider gives 4
}

void TestProgramModel::packedBits()
{
    TheAnimationItem i;
    // fontbold packs bold in bit 0 and inversion in bit 4, so bold plus inverted gives 1 + 16 =
    // 17, and each setter must leave the other bit as it is.
    i.fontbold = ItemCodes::withBold(0, true);
    i.setInverted(true);
    QCOMPARE(i.fontbold, 17);
    QVERIFY(ItemCodes::isBold(i.fontbold));
    QVERIFY(i.inverted());
    i.fontbold = ItemCodes::withBold(i.fontbold, false);
    QCOMPARE(i.fontbold, 16); // the invert bit survives
    QVERIFY(i.inverted());
    i.fontbold = ItemCodes::withBold(i.fontbold, true);
    i.setInverted(false);
    QCOMPARE(i.fontbold, 1); // the bold bit survives
    QVERIFY(!i.inverted());
    // With 0x41 the item still reads as inverted, and clearing inversion also clears 0x40, leaving
    // only the bold bit: 0x41 becomes 1.
    i.fontbold = 0x41; // an older file's high bit
    QVERIFY(i.inverted());
    i.setInverted(false);
    QCOMPARE(i.fontbold, 1);

    i.showlab = 0x30;
    // The cross option sits in the low bits of showlab and leaves the upper bits alone: 0x30
    // becomes 0x31 and goes back to 0x30.
    i.setCrossOption(true);
    QCOMPARE(int(i.showlab), 0x31);
    QVERIFY(i.crossOption());
    i.setCrossOption(false);
    QCOMPARE(int(i.showlab), 0x30);
    QVERIFY(!i.crossOption());
    i.showlab = 0x32; // low bits other than 1 are no cross option
    QVERIFY(!i.crossOption());
}

void TestProgramModel::dateWindows()
{
    // A new store starts with every slot's window reading as 15 zero bytes.
    ProgramStore store;
    TheDateAndTime& windows = store.dateWindows();
    for (int slot = 0; slot < TheDateAndTime::kSlots; ++slot)
        QCOMPARE(windows.Tanswer(slot), QByteArray(15, '\0'));

    const QByteArray coded = QByteArray::fromHex("240301240305083019000000000000");
    windows.setDateTime(2, coded.left(14));
    windows.setFlag(2, 1);
    // Tanswer gives the flag byte first and then the 14 coded date-time bytes, so slot 2 reads as
    // 0x01 followed by the coded value.
    QCOMPARE(windows.Tanswer(2), QByteArray(1, '\x01') + coded.left(14));
    // A short coded value is padded: the window always travels as 15 bytes.
    windows.setDateTime(3, QByteArray::fromHex("2403"));
    QCOMPARE(windows.Tanswer(3).size(), 15);
    // Outside the table nothing is read or written.
    windows.setFlag(45, 1);
    // Slot 45 and slot -1 both lie outside the table, so the flag written to 45 above is not kept
    // and both reads give 15 zero bytes.
    QCOMPARE(windows.Tanswer(45), QByteArray(15, '\0'));
    QCOMPARE(windows.Tanswer(-1), QByteArray(15, '\0'));
}

void TestProgramModel::captions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("label");
    // A caption is an optional date prefix, the item number, a colon and the label; the "colon in
    // label" row shows that everything after the number's colon stays in the label, so "3:a:b"
    // keeps "a:b".
    QTest::newRow("plain") << "1:Texte.0"
                           << "" << 1 << "Texte.0";
    QTest::newRow("two digits") << "12:Heure"
                                << "" << 12 << "Heure";
    QTest::newRow("date prefix") << "1/3 To 5/3  2:Date"
                                 << "1/3 To 5/3  " << 2 << "Date";
    QTest::newRow("colon in label") << "3:a:b"
                                    << "" << 3 << "a:b";
}

void TestProgramModel::captions()
{
    QFETCH(QString, caption);
    const ItemCaption parsed = ItemCaption::parse(caption);
    QTEST(parsed.prefix, "prefix");
    QTEST(parsed.number, "number");
    QTEST(parsed.label, "label");
    // Joining the parsed parts again with text() must give back the exact caption, including the
    // two spaces that end a date prefix.
    QCOMPARE(parsed.text(), caption);
    QCOMPARE(ItemCaption::datePrefix(1, 3, 5, 3), QStringLiteral("1/3 To 5/3  "));
}

void TestProgramModel::limits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit");
    // A normal program takes 44 items and a special program takes 6.
    QTest::newRow("normal") << int(ProgramKind::Normal) << 44;
    QTest::newRow("special") << int(ProgramKind::Special) << 6;
}

void TestProgramModel::limits()
{
    QFETCH(int, kind);
    QFETCH(int, limit);
    const auto program = ProgramKind(kind);
    ProgramStore store;
    fill(store, program, limit);
    QCOMPARE(store.itemCount(program), limit);
    // The table's total counts the committed items and must agree with itemCount.
    QCOMPARE(store.table(program).total, limit);
    // At the limit createPending refuses the item, and no pending row is added to the list.
    QVERIFY(!store.createPending(program, item(KindCode::kClock, "Heure"), "Heure"));
    QCOMPARE(store.list(program).rowCount(), limit);
    // The last slot of the table is never filled.
    QCOMPARE(store.table(program).slot(44).nameint, quint8(0));
}

void TestProgramModel::pendingItem()
{
    ProgramStore store;
    fill(store, ProgramKind::Normal, 2);
    QVERIFY(store.createPending(ProgramKind::Normal, item(KindCode::kClock, "Heure"), "Heure"));
    // A second createPending replaces the pending item instead of adding one, so the date item
    // takes the pending row and table slot 2 in place of the clock item.
    QVERIFY(store.createPending(ProgramKind::Normal, item(KindCode::kDate, "Date"), "Date"));
    ProgramListModel& list = store.list(ProgramKind::Normal);
    QCOMPARE(list.rowCount(), 3); // exactly one pending item, of the second kind
    QCOMPARE(list.caption(2), QStringLiteral("3:Date"));
    QCOMPARE(store.table(ProgramKind::Normal).slot(2).nameint, KindCode::kDate);
    // The visible model leaves the pending row out until it is committed: the list shows 3 rows
    // but only 2 are visible, and 3 after the commit.
    QCOMPARE(list.visibleModel()->rowCount(), 2);
    QVERIFY(store.commitPending(ProgramKind::Normal));
    QCOMPARE(list.visibleModel()->rowCount(), 3);
    QVERIFY(!store.commitPending(ProgramKind::Normal)); // nothing pending any more

    QVERIFY(store.createPending(ProgramKind::Normal, item(KindCode::kText, "x"), "Texte.1"));
    // Discarding drops the pending row and clears the table slot it had filled.
    store.discardPending(ProgramKind::Normal);
    QCOMPARE(list.rowCount(), 3);
    QCOMPARE(store.table(ProgramKind::Normal).slot(3).nameint, quint8(0));
}

void TestProgramModel::removeRenumbersAndShifts()
{
    ProgramStore store;
    fill(store, ProgramKind::Normal, 4);
    ProgramListModel& list = store.list(ProgramKind::Normal);
    // Row 2 gets a date prefix and a window flag and row 3 is unchecked, so the removal below can
    // show each of these moving up one position.
    list.setCaption(2, ItemCaption::datePrefix(1, 3, 5, 3) + QStringLiteral("3:C"));
    store.dateWindows().setFlag(2, 1);
    list.setChecked(3, false);

    // Removing B renumbers the rows that follow, and C keeps its date prefix; in the table C and D
    // move up one slot, slot 3 is emptied, the flag moves from 2 to 1, the unchecked state moves
    // from 3 to 2 and the total falls to 3.
    store.removeItem(ProgramKind::Normal, 1);
    QCOMPARE(listCaptions(store, ProgramKind::Normal), QStringList({"1:A", "1/3 To 5/3  2:C", "3:D"}));
    const TheAnimationData& table = store.table(ProgramKind::Normal);
    QCOMPARE(table.slot(1).datastring, QStringLiteral("C"));
    QCOMPARE(table.slot(2).datastring, QStringLiteral("D"));
    QCOMPARE(table.slot(3).datastring, QString());
    // The sign class stays with the position.
    QCOMPARE(table.slot(1).XBXCarray, 1);
    // C was committed with sign class 2 but slot 1 still reads 1, so the sign class is not moved
    // with the item.
    QCOMPARE(table.slot(2).XBXCarray, 2);
    QCOMPARE(int(store.dateWindows().flag(1)), 1);
    QCOMPARE(int(store.dateWindows().flag(2)), 0);
    QVERIFY(!list.isChecked(2));
    QCOMPARE(table.total, 3);

    // An index past the last row is ignored and the list keeps its 3 rows.
    store.removeItem(ProgramKind::Normal, 7); // nothing there
    QCOMPARE(list.rowCount(), 3);
}

void TestProgramModel::moveKeepsNumbersAndPrefixes()
{
    ProgramStore store;
    fill(store, ProgramKind::Normal, 3);
    ProgramListModel& list = store.list(ProgramKind::Normal);
    // Row 0 gets a date prefix, a window flag and is unchecked, so the move below can show which
    // of these go with the item.
    list.setCaption(0, QStringLiteral("1/3 To 5/3  1:A"));
    store.dateWindows().setFlag(0, 1);
    list.setChecked(0, false);

    // With false the item moves one row down: A and B trade places, the number and the date prefix
    // stay on row 0 (which now reads "1/3 To 5/3  1:B"), while the window flag and the unchecked
    // state move with A to row 1.
    QVERIFY(store.moveItem(ProgramKind::Normal, 0, false));
    QCOMPARE(listCaptions(store, ProgramKind::Normal), QStringList({"1/3 To 5/3  1:B", "2:A", "3:C"}));
    QCOMPARE(store.table(ProgramKind::Normal).slot(1).datastring, QStringLiteral("A"));
    QCOMPARE(store.table(ProgramKind::Normal).slot(1).XBXCarray, 1);
    QCOMPARE(int(store.dateWindows().flag(1)), 1);
    QVERIFY(list.isChecked(0));
    QVERIFY(!list.isChecked(1));

    // true moves an item up, so the first row cannot move up, and likewise the last row cannot
    // move down; both calls return false.
    QVERIFY(!store.moveItem(ProgramKind::Normal, 0, true));  // first position: nothing
    QVERIFY(!store.moveItem(ProgramKind::Normal, 2, false)); // last position: nothing
}

void TestProgramModel::specialItemsStayChecked()
{
    ProgramStore store;
    fill(store, ProgramKind::Special, 1);
    ProgramListModel& list = store.list(ProgramKind::Special);
    // setData reports success, yet an item of the special program stays checked.
    QVERIFY(list.setData(list.index(0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(list.isChecked(0));
}

void TestProgramModel::clearResetsDateWindows()
{
    ProgramStore store;
    fill(store, ProgramKind::Special, 2);
    // Slots 0 and 6 lie within the special program's slots, slot 7 lies past them, and slot 44 is
    // reached only by the normal program.
    for (int slot : {0, 6, 7, 44})
        store.dateWindows().setFlag(slot, 1);
    // Clearing the special program resets windows 0 and 6 but leaves 7, and clearing the normal
    // program then resets slot 44.
    store.clearProgram(ProgramKind::Special);
    QCOMPARE(store.itemCount(ProgramKind::Special), 0);
    QCOMPARE(int(store.dateWindows().flag(0)), 0);
    QCOMPARE(int(store.dateWindows().flag(6)), 0);
    QCOMPARE(int(store.dateWindows().flag(7)), 1); // beyond what the special program uses
    store.clearProgram(ProgramKind::Normal);
    QCOMPARE(int(store.dateWindows().flag(44)), 0);
}

void TestProgramModel::replaceAnimationItems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("codes"); // the program before: 'a' an animation, 't' a text
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("firstCaptions");
    // In "tata" B and D are animations: they are dropped, the texts A and C stay in front, and X,
    // Y and Z are appended, so all three are added.
    QTest::newRow("mixed") << int(ProgramKind::Normal) << QByteArray("tata") << 3 << 3
                           << QStringList({"1:A", "2:C", "3:X", "4:Y", "5:Z"});
    // With 42 texts and a limit of 44 only two of the three chosen animations fit, so 2 are added.
    QTest::newRow("room for two") << int(ProgramKind::Normal) << QByteArray(42, 't') << 3 << 2
                                  << QStringList({"1:A", "2:B"});
    // In "aata" only C is a text; the six labels run U to Z, but with a limit of 6 only five fit
    // after C, U to Y.
    QTest::newRow("special") << int(ProgramKind::Special) << QByteArray("aata") << 6 << 5
                             << QStringList({"1:C", "2:U", "3:V", "4:W", "5:X", "6:Y"});
}

void TestProgramModel::replaceAnimationItems()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, codes);
    QFETCH(int, chosen);
    const auto program = ProgramKind(kind);
    ProgramStore store;
    for (int i = 0; i < codes.size(); ++i) {
        const QString label = QString(QChar('A' + i % 26));
        // An animation at index i gets code i + 1, which stays within 1 to 200.
        const quint8 code = codes.at(i) == 'a' ? quint8(i + 1) : KindCode::kText;
        QVERIFY(store.createPending(program, item(code, label), label));
        QVERIFY(store.commitPending(program));
    }
    store.dateWindows().setFlag(2, 1); // stays with the item that moves up to position 1 in "mixed"
    // A pending item is present when the replacement runs; the test checks that none is left
    // afterwards.
    QVERIFY(store.createPending(program, item(KindCode::kClock, "Heure"), "Heure"));

    QList<QPair<TheAnimationItem, QString>> items;
    for (int i = 0; i < chosen; ++i) {
        // Labels end at Z, so chosen 3 gives X, Y, Z and chosen 6 gives U to Z; the new animations
        // get codes 10, 11 and so on.
        const QString label = QString(QChar('Z' - chosen + 1 + i));
        items.append({item(quint8(10 + i), label), label});
    }
    // The return value is the number of chosen items actually placed in the program.
    QTEST(store.replaceAnimationItems(program, items), "added");
    QFETCH(QStringList, firstCaptions);
    const ProgramListModel& list = store.list(program);
    QVERIFY(!list.hasPending());
    QCOMPARE(list.rowCount(), store.itemCount(program));
    for (int row = 0; row < firstCaptions.size(); ++row)
        QCOMPARE(list.caption(row), firstCaptions.at(row));
    const TheAnimationData& table = store.table(program);
    QCOMPARE(table.total, store.itemCount(program));
    int animations = 0;
    for (int p = 0; p < store.itemCount(program); ++p) {
        // Every animation left in the table must be a new one, in the given order with codes 10,
        // 11 and so on, so no old animation remains.
        if (table.slot(p).nameint <= KindCode::kLastAnimation) {
            QCOMPARE(table.slot(p).nameint, quint8(10 + animations));
            ++animations;
        }
    }
    QTEST(animations, "added");
    if (QByteArray(QTest::currentDataTag()) == "mixed")
        QCOMPARE(int(store.dateWindows().flag(1)), 1);

    // Clearing the special program leaves randomAnswer as it is; only clearing the normal program
    // resets it to 0.
    store.randomAnswer = 1;
    store.clearProgram(ProgramKind::Special);
    QCOMPARE(store.randomAnswer, 1);
    store.clearProgram(ProgramKind::Normal);
    QCOMPARE(store.randomAnswer, 0); // a new normal program asks again
}

void TestProgramModel::modifiedFollowsTheChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("normal");  // the normal program is modified after it
    QTest::addColumn<bool>("special"); // the special program, which has one item
    // Pending items and edits to them leave the program unmodified, while committed changes,
    // moves, removals, clearing and check boxes mark it modified.
    QTest::newRow("nothing") << "" << false << false;
    QTest::newRow("pending item") << "pending" << false << false;
    QTest::newRow("committed item") << "commit" << true << false;
    QTest::newRow("pending item edited") << "edit pending" << false << false;
    QTest::newRow("item edited") << "edit" << true << false;
    QTest::newRow("moved") << "move" << true << false;
    QTest::newRow("removed") << "remove" << true << false;
    QTest::newRow("cleared") << "clear" << true << false;
    QTest::newRow("check box") << "check" << true << false;
    // Date windows are shared by position: the special item 1 carries it too.
    QTest::newRow("date window of item 1") << "date 0" << true << true;
    QTest::newRow("date window of item 3") << "date 2" << true << false;
    QTest::newRow("date window copied to item 1") << "copy date" << true << true;
}

void TestProgramModel::modifiedFollowsTheChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, normal);
    QFETCH(bool, special);
    ProgramStore store;
    fill(store, ProgramKind::Normal, 3);
    fill(store, ProgramKind::Special, 1);
    // Filling already marks the program modified, so both programs are set saved before the spy
    // starts and each case begins unmodified.
    QVERIFY(store.isModified(ProgramKind::Normal));
    store.setSaved(ProgramKind::Normal);
    store.setSaved(ProgramKind::Special);
    QSignalSpy told(&store, &ProgramStore::modifiedChanged);

    const ProgramKind n = ProgramKind::Normal;
    if (change == "pending" || change == "edit pending")
        QVERIFY(store.createPending(n, item(KindCode::kDate, "D"), "D"));
    if (change == "commit")
        QVERIFY(store.createPending(n, item(KindCode::kDate, "D"), "D") && store.commitPending(n));
    if (change == "edit pending")
        store.itemEdited(n, 3);
    if (change == "edit")
        store.itemEdited(n, 1);
    if (change == "move")
        QVERIFY(store.moveItem(n, 1, true));
    if (change == "remove")
        store.removeItem(n, 0);
    if (change == "clear")
        store.clearProgram(n);
    if (change == "check")
        store.list(n).setData(store.list(n).index(2), Qt::Unchecked, Qt::CheckStateRole);
    if (change.startsWith("date "))
        store.dateWindowEdited(change.mid(5).toInt());
    if (change == "copy date")
        store.copyDateWindow(n, 2, 0);

    QCOMPARE(store.isModified(n), normal);
    QCOMPARE(store.isModified(ProgramKind::Special), special);
    // What a close would lose: a changed program with items, the normal one first.
    QList<ProgramKind> unsaved;
    // A cleared normal program is modified but has no items, so it is not in the list of what a
    // close would lose.
    if (normal && change != "clear")
        unsaved << n;
    if (special)
        unsaved << ProgramKind::Special;
    QCOMPARE(UnsavedPrograms::of(store), unsaved);
    // Said once when the state turns, whatever the number of changes.
    QCOMPARE(told.count(), int(normal) + int(special));
    // Only the first setSaved can emit modifiedChanged, and only when the normal program was
    // modified; the second finds the program already saved and emits nothing.
    store.setSaved(n);
    store.setSaved(n);
    QCOMPARE(told.count(), 2 * int(normal) + int(special));
}

void TestProgramModel::title_data()
{
    using P = ProgramTitle::Program;
    QTest::addColumn<QList<P>>("programs");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    // A program with no path appears in the title by its name only when its third field is set, so
    // these two leave the caption alone.
    const P none{{}, "Normal program", false, false};
    const P noneOnDuty{{}, "On-duty program", false, false};
    QTest::newRow("nothing yet") << QList<P>{none, noneOnDuty} << "Cross"
                                 << "Cross";
    // A modified program gets a star after its name, and the caption follows after " - ".
    QTest::newRow("new program, unsaved") << QList<P>{P{{}, "Normal program", true, true}, noneOnDuty} << "Cross"
                                          << "Normal program* - Cross";
    // A program with a path appears by its file name only, without the folders.
    QTest::newRow("saved file, folder left out")
        << QList<P>{P{"/home/u/Data1/XC/shop.db", "Normal program", true, false}, noneOnDuty} << "Cross"
        << "shop.db - Cross";
    // Several programs are joined by ", " in the order given, each with its own star.
    QTest::newRow("both, one changed") << QList<P>{P{"/d/shop.db", "Normal program", true, true},
                                                   P{"/d/night.db", "On-duty program", true, false}}
                                       << "Cross"
                                       << "shop.db*, night.db - Cross";
    // With a path the program still appears when its third field is false, and an empty caption
    // drops the " - " part.
    QTest::newRow("emptied program keeps its file")
        << QList<P>{P{"/d/shop.db", "Normal program", false, false}, noneOnDuty} << ""
        << "shop.db";
}

void TestProgramModel::title()
{
    QFETCH(QList<ProgramTitle::Program>, programs);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QCOMPARE(ProgramTitle::text(programs, caption), title);
}

// QTEST_GUILESS_MAIN runs all the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestProgramModel)
#include "TestProgramModel.moc"
