// New items: the defaults of each kind in both programs, the labels, the text
// items' bitmap files and their counter, the kind buttons' extra values and
// the animation limit.

#include "BitmapFile.h"
#include "IniFile.h"
#include "ItemCodes.h"
#include "NewItemFactory.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "TLedProgram.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Choice = NewItemFactory::Choice;

// Builds a factory choice from the kind button position, the animation list position and the
// animation name, using the default kind names. The defaults rows replace kindNames to test
// translated labels.
Choice choice(int kind, int animationPosition = 0, const QString& animationName = QString())
{
    Choice c;
    c.kindPosition = kind;
    c.animationPosition = animationPosition;
    c.animationName = animationName;
    c.kindNames = NewItemFactory::defaultKindNames();
    c.signClass = 2;
    return c;
}

// An item carrying only a kind code, which is all the store's counts by kind look at.
TheAnimationItem committed(quint8 code)
{
    TheAnimationItem item;
    item.nameint = code;
    return item;
}

// Each item goes through createPending and then commitPending, so the store counts it as
// committed. A failing QVERIFY returns only from this helper, while QTest still marks the test as
// failed.
void fill(ProgramStore& store, ProgramKind kind, int count, quint8 code)
{
    for (int i = 0; i < count; ++i) {
        QVERIFY(store.createPending(kind, committed(code), QStringLiteral("x")));
        QVERIFY(store.commitPending(kind));
    }
}

// Captions read as the row number from 1, a colon and the label, for example "3:Date".
QStringList captions(const ProgramStore& store, ProgramKind kind)
{
    QStringList list;
    for (int row = 0; row < store.list(kind).rowCount(); ++row)
        list << store.list(kind).caption(row);
    return list;
}

// True only for an image of the factory's bitmap size whose every pixel has gray level 0.
bool isBlackBitmap(const QString& path)
{
    const QImage image = BitmapFile::read(path, nullptr);
    if (image.size() != QSize(NewItemFactory::kBitmapWidth, NewItemFactory::kBitmapHeight))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// Needed so ProgramKind can be a data column read with QFETCH.
Q_DECLARE_METATYPE(ProgramKind)

class TestNewItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void defaults_data();
    void defaults();
    void firstTextItem();
    void counterSurvivesDeletesAndDiscards_data();
    void counterSurvivesDeletesAndDiscards();
    void fullProgramCreatesNothing_data();
    void fullProgramCreatesNothing();
    void choicesOutsideTheListsCreateNothing_data();
    void choicesOutsideTheListsCreateNothing();
    void unwritableBitmapStillMakesTheItem();
    void kindButtons_data();
    void kindButtons();
    void animationLimit_data();
    void animationLimit();
    void counterRestoredFromAProgramFile();

private:
    // Recreated by init before each test function, so files written in one test never appear in
    // the next.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestNewItems::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

// Each row makes one new item in a program that already holds two, and checks its fields, text,
// label and the bitmap file it leaves in the home.
void TestNewItems::defaults_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("animation");
    QTest::addColumn<QStringList>("kindNames");
    // nameint, inmodeint, outmodeint, inspeed, stoptime, outspeed, showlab, showlab_1, fontsize, Font5x7
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QString>("datastring");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("bitmap"); // the file in the home, empty when none

    const ProgramKind normal = ProgramKind::Normal;
    const ProgramKind special = ProgramKind::Special;
    const QStringList defaults = NewItemFactory::defaultKindNames();
    const QStringList dutch{"Tekst", "Tekst 2", "Animatie", "Datum", "Tijd", "Temperatuur"};
    // The program already holds two items: the base names count them.
    QTest::newRow("normal texte") << normal << 0 << 0 << defaults << QList<int>{241, 3, 3, 3, 5, 5, 1, 96, 9, 0} << ""
                                  << "Texte.2"
                                  << "Texte.2_0.bmp";
    QTest::newRow("normal text2") << normal << 1 << 0 << defaults << QList<int>{246, 1, 1, 3, 5, 5, 1, 0, 0, 1} << " "
                                  << "Text2.2"
                                  << "Text2.2_0.bmp";
    // In these rows an animation's code is its list position plus one: 4 gives 5, 135 gives 136
    // and 199 gives 200. Animations make no bitmap.
    QTest::newRow("normal animation") << normal << 2 << 4 << defaults << QList<int>{5, 0, 0, 3, 5, 5, 0, 0, 0, 0}
                                      << "Soleil"
                                      << "Soleil"
                                      << "";
    QTest::newRow("normal date") << normal << 3 << 0 << defaults << QList<int>{238, 3, 0, 3, 5, 1, 1, 48, 0, 0}
                                 << "Date"
                                 << "Date"
                                 << "";
    QTest::newRow("normal heure") << normal << 4 << 0 << defaults << QList<int>{239, 1, 1, 3, 5, 5, 1, 48, 0, 0}
                                  << "Heure"
                                  << "Heure"
                                  << "";
    QTest::newRow("normal temperature") << normal << 5 << 0 << defaults << QList<int>{240, 1, 1, 3, 5, 5, 1, 48, 0, 0}
                                        << "Temperature"
                                        << "Temperature"
                                        << "";
    // A special texte starts with a single blank, where a normal one starts empty. A special heure
    // starts with "12:30".
    QTest::newRow("special texte") << special << 0 << 0 << defaults << QList<int>{241, 3, 3, 3, 5, 5, 1, 96, 9, 0}
                                   << " "
                                   << "Texte_2"
                                   << "Texte_2_0.bmp";
    QTest::newRow("special text2") << special << 1 << 0 << defaults << QList<int>{246, 1, 1, 3, 5, 5, 1, 0, 0, 1} << " "
                                   << "Text2_2"
                                   << "Text2_2_0.bmp";
    QTest::newRow("special animation") << special << 2 << 0 << defaults << QList<int>{1, 0, 0, 3, 5, 5, 0, 0, 0, 0}
                                       << "Soleil"
                                       << "Soleil"
                                       << "";
    QTest::newRow("special date") << special << 3 << 0 << defaults << QList<int>{238, 3, 0, 3, 5, 1, 1, 48, 0, 0}
                                  << "Date"
                                  << "Date"
                                  << "";
    QTest::newRow("special heure") << special << 4 << 0 << defaults << QList<int>{239, 1, 1, 3, 5, 5, 1, 48, 0, 0}
                                   << "12:30"
                                   << "Heure"
                                   << "";
    QTest::newRow("special temperature") << special << 5 << 0 << defaults << QList<int>{240, 1, 1, 3, 5, 5, 1, 48, 0, 0}
                                         << "Temperature"
                                         << "Temperature"
                                         << "";
    // The labels and texts of the displays follow the kind list's language;
    // the base names of text items do not.
    QTest::newRow("translated texte") << normal << 0 << 0 << dutch << QList<int>{241, 3, 3, 3, 5, 5, 1, 96, 9, 0} << ""
                                      << "Texte.2"
                                      << "Texte.2_0.bmp";
    QTest::newRow("translated date") << normal << 3 << 0 << dutch << QList<int>{238, 3, 0, 3, 5, 1, 1, 48, 0, 0}
                                     << "Datum"
                                     << "Datum"
                                     << "";
    QTest::newRow("translated heure, special")
        << special << 4 << 0 << dutch << QList<int>{239, 1, 1, 3, 5, 5, 1, 48, 0, 0} << "12:30"
        << "Tijd"
        << "";
    // A kind name list too short for the chosen kind falls back to the default label,
    // "Temperature".
    QTest::newRow("kind names missing") << normal << 5 << 0 << QStringList{"Tekst"}
                                        << QList<int>{240, 1, 1, 3, 5, 5, 1, 48, 0, 0} << "Temperature"
                                        << "Temperature"
                                        << "";
    // From code 137 on an animation shows the cross option.
    QTest::newRow("animation 136") << normal << 2 << 135 << defaults << QList<int>{136, 0, 0, 3, 5, 5, 0, 0, 0, 0}
                                   << "Soleil"
                                   << "Soleil"
                                   << "";
    // From code 137 on, showlab becomes 1, turning on the cross option. Code 136 keeps 0.
    QTest::newRow("animation 137") << normal << 2 << 136 << defaults << QList<int>{137, 0, 0, 3, 5, 5, 1, 0, 0, 0}
                                   << "Soleil"
                                   << "Soleil"
                                   << "";
    QTest::newRow("animation at 140") << normal << 2 << 140 << defaults << QList<int>{141, 0, 0, 3, 5, 5, 1, 0, 0, 0}
                                      << "Soleil"
                                      << "Soleil"
                                      << "";
    QTest::newRow("last animation") << special << 2 << 199 << defaults << QList<int>{200, 0, 0, 3, 5, 5, 1, 0, 0, 0}
                                    << "Soleil"
                                    << "Soleil"
                                    << "";
}

void TestNewItems::defaults()
{
    QFETCH(ProgramKind, program);
    QFETCH(int, kind);
    QFETCH(int, animation);
    QFETCH(QStringList, kindNames);
    QFETCH(QList<int>, columns);
    QFETCH(QString, datastring);
    QFETCH(QString, label);
    QFETCH(QString, bitmap);

    ProgramStore store;
    // editing selects the program that addPending writes into.
    store.editing = program;
    // Date items make no bitmap, so filling with them leaves the counter and the home untouched
    // for the checks below.
    fill(store, program, 2, KindCode::kDate);
    Choice c = choice(kind, animation, QStringLiteral("Soleil"));
    c.kindNames = kindNames;
    const std::optional<NewItemFactory::Result> made = NewItemFactory(m_home->path()).addPending(store, c);
    QVERIFY(made);

    // The stored item must equal the copy returned in the result.
    const TheAnimationItem& item = store.table(program).slot(2);
    QCOMPARE(item, made->item);
    const QList<int> got{item.nameint,  item.inmodeint, item.outmodeint, item.inspeed,  item.stoptime,
                         item.outspeed, item.showlab,   item.showlab_1,  item.fontsize, item.Font5x7};
    QCOMPARE(got, columns);
    QCOMPARE(item.datastring, datastring);
    QCOMPARE(item.XBXCarray, 2);
    QCOMPARE(item.Check_BB, quint8(0));
    QCOMPARE(item.fontbold, 0);
    QCOMPARE(item.fontItalic, 0);
    QCOMPARE(item.fontunderline, 0);
    QCOMPARE(made->label, label);
    // The caption shows row 3 followed by the label.
    QCOMPARE(store.list(program).caption(2), QStringLiteral("3:") + label);
    QVERIFY(store.list(program).hasPending());
    // The new pending item becomes the current item.
    QCOMPARE(store.currentItem, 2);
    QVERIFY(made->bitmapError.isEmpty());
    // Kinds without a bitmap leave dirstr empty, the counter at -1, the value a fresh store holds,
    // and the home empty. Text kinds write one all-black bitmap and advance the counter to 0.
    if (bitmap.isEmpty()) {
        QCOMPARE(item.dirstr, QString());
        QCOMPARE(store.bitmapCounter, -1);
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList());
    } else {
        QCOMPARE(item.dirstr, QDir(m_home->path()).filePath(bitmap));
        QCOMPARE(store.bitmapCounter, 0);
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList{bitmap});
        QVERIFY(isBlackBitmap(item.dirstr));
    }
}

// The base name counts items in the program, while the file suffix counts bitmaps made. After one
// commit the second text item is "Texte.1", with the file "Texte.1_1.bmp".
void TestNewItems::firstTextItem()
{
    ProgramStore store;
    const NewItemFactory factory(m_home->path());
    QVERIFY(factory.addPending(store, choice(NewItemFactory::Texte)));
    QCOMPARE(captions(store, ProgramKind::Normal), QStringList{"1:Texte.0"});
    QCOMPARE(store.bitmapCounter, 0);
    QCOMPARE(store.table(ProgramKind::Normal).slot(0).dirstr, m_home->filePath(QStringLiteral("Texte.0_0.bmp")));
    QVERIFY(isBlackBitmap(m_home->filePath(QStringLiteral("Texte.0_0.bmp"))));

    // Committing first makes the next addPending add a new row. Without it, the pending item would
    // be replaced, as the "replace" row below shows.
    QVERIFY(store.commitPending(ProgramKind::Normal));
    QVERIFY(factory.addPending(store, choice(NewItemFactory::Texte)));
    QCOMPARE(captions(store, ProgramKind::Normal), (QStringList{"1:Texte.0", "2:Texte.1"}));
    QCOMPARE(store.bitmapCounter, 1);
    QCOMPARE(store.currentItem, 1);
    QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral("Texte.1_1.bmp"))));
}

// Each action removes the first text item in a different way. The counter stays 0, so the next
// text item reuses base number 0 but takes counter 1, giving a new file name.
void TestNewItems::counterSurvivesDeletesAndDiscards_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("bitmap");
    QTest::newRow("deleted") << ProgramKind::Normal << "delete"
                             << "1:Texte.0"
                             << "Texte.0_1.bmp";
    QTest::newRow("deleted, special") << ProgramKind::Special << "delete"
                                      << "1:Text2_0"
                                      << "Text2_0_1.bmp";
    QTest::newRow("all deleted") << ProgramKind::Normal << "clear"
                                 << "1:Text2.0"
                                 << "Text2.0_1.bmp";
    QTest::newRow("pending discarded") << ProgramKind::Normal << "discard"
                                       << "1:Text2.0"
                                       << "Text2.0_1.bmp";
    // Another kind button replaces the pending text item.
    QTest::newRow("pending replaced") << ProgramKind::Special << "replace"
                                      << "1:Text2_0"
                                      << "Text2_0_1.bmp";
}

void TestNewItems::counterSurvivesDeletesAndDiscards()
{
    QFETCH(ProgramKind, program);
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, bitmap);

    ProgramStore store;
    store.editing = program;
    const NewItemFactory factory(m_home->path());
    QVERIFY(factory.addPending(store, choice(NewItemFactory::Texte)));
    // Delete and clear need a committed item, and discard needs a pending one. "replace" matches
    // no branch, so the second addPending itself replaces the pending item.
    if (action == QLatin1String("delete") || action == QLatin1String("clear"))
        QVERIFY(store.commitPending(program));
    if (action == QLatin1String("delete"))
        store.removeItem(program, 0);
    else if (action == QLatin1String("clear"))
        store.clearProgram(program);
    else if (action == QLatin1String("discard"))
        store.discardPending(program);
    QCOMPARE(store.bitmapCounter, 0);

    // The expected caption tells which text kind to make, because the "clear", "discard" and
    // "replace" rows expect text2.
    const int kind = caption.contains(QLatin1String("Texte")) ? NewItemFactory::Texte : NewItemFactory::Text2;
    QVERIFY(factory.addPending(store, choice(kind)));
    QCOMPARE(captions(store, program), QStringList{caption});
    QCOMPARE(store.bitmapCounter, 1);
    QCOMPARE(store.table(program).slot(0).dirstr, m_home->filePath(bitmap));
    // The first item's file is never written over.
    QVERIFY(QFileInfo::exists(m_home->filePath(bitmap)));
    // Two files remain: the first item's bitmap with suffix 0 and the new one with suffix 1.
    QCOMPARE(QDir(m_home->path()).entryList(QDir::Files).size(), 2);
}

void TestNewItems::fullProgramCreatesNothing_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<int>("kind");
    QTest::newRow("normal, 44 items, texte") << ProgramKind::Normal << int(NewItemFactory::Texte);
    QTest::newRow("normal, 44 items, date") << ProgramKind::Normal << int(NewItemFactory::Date);
    QTest::newRow("special, 6 items, text2") << ProgramKind::Special << int(NewItemFactory::Text2);
}

void TestNewItems::fullProgramCreatesNothing()
{
    QFETCH(ProgramKind, program);
    QFETCH(int, kind);

    ProgramStore store;
    store.editing = program;
    // Fills the program up to ProgramStore::limit with clocks. It then sets the counter to 4 and
    // the current item to 3, so any change made by the refused call would show.
    fill(store, program, ProgramStore::limit(program), KindCode::kClock);
    store.bitmapCounter = 4;
    store.currentItem = 3;
    const QStringList before = captions(store, program);

    // At the limit, addPending returns no result and changes nothing, including writing no bitmap.
    QVERIFY(!NewItemFactory(m_home->path()).addPending(store, choice(kind)));
    QCOMPARE(captions(store, program), before);
    QVERIFY(!store.list(program).hasPending());
    QCOMPARE(store.bitmapCounter, 4);
    QCOMPARE(store.currentItem, 3);
    QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList());
}

void TestNewItems::choicesOutsideTheListsCreateNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("animation");
    // Kind positions run from 0 to 5, and the last animation is position 199, which gives code
    // 200. These four values fall outside both lists.
    QTest::newRow("kind -1") << -1 << 0;
    QTest::newRow("kind 6") << 6 << 0;
    QTest::newRow("animation -1") << int(NewItemFactory::Animation) << -1;
    QTest::newRow("animation 200, no code left") << int(NewItemFactory::Animation) << 200;
}

void TestNewItems::choicesOutsideTheListsCreateNothing()
{
    QFETCH(int, kind);
    QFETCH(int, animation);
    ProgramStore store;
    // A pending text item is made first, so the refused call is seen to leave its caption and the
    // counter unchanged.
    QVERIFY(NewItemFactory(m_home->path()).addPending(store, choice(NewItemFactory::Texte)));
    QVERIFY(!NewItemFactory(m_home->path()).addPending(store, choice(kind, animation)));
    QCOMPARE(captions(store, ProgramKind::Normal), QStringList{"1:Texte.0"});
    QCOMPARE(store.bitmapCounter, 0);
}

void TestNewItems::unwritableBitmapStillMakesTheItem()
{
    // The home's place is taken by a file: nothing can be written into it.
    const QString home = m_home->filePath(QStringLiteral("home"));
    // writeFile puts a plain file where the home directory should be, so no bitmap can be created
    // inside it.
    writeFile(home);
    ProgramStore store;
    const std::optional<NewItemFactory::Result> made =
        NewItemFactory(home).addPending(store, choice(NewItemFactory::Texte));
    QVERIFY(made);
    // The error names the file that could not be written. QVERIFY2 prints the error text if the
    // check fails.
    QVERIFY2(made->bitmapError.contains(QStringLiteral("Texte.0_0.bmp")), qPrintable(made->bitmapError));
    QCOMPARE(captions(store, ProgramKind::Normal), QStringList{"1:Texte.0"});
    // The counter still advances to 0 even though the write failed.
    QCOMPARE(store.bitmapCounter, 0);
    // The name stays, so that the rendering and a program file have one.
    QCOMPARE(store.table(ProgramKind::Normal).slot(0).dirstr, QDir(home).filePath(QStringLiteral("Texte.0_0.bmp")));
}

void TestNewItems::kindButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fontboldBefore");
    // inmodeint, outmodeint, outspeed, showlab, showlab_1, fontsize, fontbold
    QTest::addColumn<QList<int>>("after");
    // The date, heure and temperature buttons give showlab 49 (48 plus the cross bit), showlab_1
    // 48 and fontsize 12, and set the 16 bit of fontbold. Texte clears that bit, so 17 gives 1.
    // Text2 gives showlab_1 0 and fontsize 0, and animation zeroes showlab as well.
    QTest::newRow("date") << int(NewItemFactory::Date) << 0 << QList<int>{3, 0, 1, 49, 48, 12, 16};
    QTest::newRow("heure") << int(NewItemFactory::Heure) << 0 << QList<int>{1, 1, 5, 49, 48, 12, 16};
    QTest::newRow("temperature") << int(NewItemFactory::Temperature) << 0 << QList<int>{1, 1, 5, 49, 48, 12, 16};
    QTest::newRow("texte") << int(NewItemFactory::Texte) << 0 << QList<int>{3, 3, 5, 1, 96, 9, 0};
    QTest::newRow("text2") << int(NewItemFactory::Text2) << 0 << QList<int>{1, 1, 5, 1, 0, 0, 0};
    QTest::newRow("animation") << int(NewItemFactory::Animation) << 0 << QList<int>{0, 0, 5, 0, 0, 0, 0};
    // The inversion is one bit: bold stays as it was.
    QTest::newRow("inverted bold texte") << int(NewItemFactory::Texte) << 17 << QList<int>{3, 3, 5, 1, 96, 9, 1};
    QTest::newRow("bold heure") << int(NewItemFactory::Heure) << 1 << QList<int>{1, 1, 5, 49, 48, 12, 17};
}

void TestNewItems::kindButtons()
{
    QFETCH(int, kind);
    QFETCH(int, fontboldBefore);
    QFETCH(QList<int>, after);

    ProgramStore store;
    const std::optional<NewItemFactory::Result> made =
        NewItemFactory(m_home->path()).addPending(store, choice(kind, 0, QStringLiteral("Vagues")));
    QVERIFY(made);
    TheAnimationItem item = made->item;
    item.fontbold = fontboldBefore;
    // The button is applied over the factory's item, showing which fields it overwrites and which,
    // like bold, it keeps.
    NewItemFactory::applyKindButton(item, kind);
    const QList<int> got{item.inmodeint, item.outmodeint, item.outspeed, item.showlab,
                         item.showlab_1, item.fontsize,   item.fontbold};
    QCOMPARE(got, after);
    // inverted() follows the 16 bit in these rows: 16 and 17 count as inverted, 0 and 1 do not.
    QCOMPARE(item.inverted(), after.last() >= 16);
}

// AniTotal sets the normal program's animation limit and SpeAniTotal the special one's. Adding is
// allowed while the count is below the limit. Without a file, normal refuses at 15 and special at
// 2. AniTotal 0 refuses from the start, and a value that is not a number refuses at 15.
void TestNewItems::animationLimit_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("animations");
    QTest::addColumn<bool>("allowed");
    const QByteArray limits("[system]\nAniTotal=15\nSpeAniTotal=3\n");
    QTest::newRow("14 of 15") << ProgramKind::Normal << limits << 14 << true;
    QTest::newRow("15 of 15") << ProgramKind::Normal << limits << 15 << false;
    QTest::newRow("special 2 of 3") << ProgramKind::Special << limits << 2 << true;
    QTest::newRow("special 3 of 3") << ProgramKind::Special << limits << 3 << false;
    QTest::newRow("no file, 14 of 15") << ProgramKind::Normal << QByteArray() << 14 << true;
    QTest::newRow("no file, 15 of 15") << ProgramKind::Normal << QByteArray() << 15 << false;
    QTest::newRow("no file, special 2 of 2") << ProgramKind::Special << QByteArray() << 2 << false;
    QTest::newRow("limit 0") << ProgramKind::Normal << QByteArray("[system]\nAniTotal=0\n") << 0 << false;
    QTest::newRow("limit not a number") << ProgramKind::Normal << QByteArray("[system]\nAniTotal=many\n") << 15
                                        << false;
}

void TestNewItems::animationLimit()
{
    QFETCH(ProgramKind, program);
    QFETCH(QByteArray, ini);
    QFETCH(int, animations);
    QFETCH(bool, allowed);

    // The ini file lives in the home. Only rows with content write it, so the "no file" rows read
    // a path that does not exist.
    const QString path = m_home->filePath(QStringLiteral("vivizudu.ini"));
    if (!ini.isEmpty())
        writeFile(path, ini);
    ProgramStore store;
    // Other kinds do not count, nor does the pending item.
    fill(store, program, 1, KindCode::kText);
    // kLastAnimation counts as an animation. The text and date items around it check that only
    // animation codes are counted.
    fill(store, program, animations, KindCode::kLastAnimation);
    fill(store, program, 1, KindCode::kDate);
    store.editing = program;
    // A pending animation is added here, yet animationCount must still return only the committed
    // ones.
    QVERIFY(NewItemFactory(m_home->path()).addPending(store, choice(NewItemFactory::Animation)));

    QCOMPARE(NewItemFactory::animationCount(store, program), animations);
    // IniFile is built from the path even when no file was written there.
    QCOMPARE(NewItemFactory::animationAllowed(store, program, IniFile(path)), allowed);
}

void TestNewItems::counterRestoredFromAProgramFile()
{
    ProgramStore saved;
    const NewItemFactory factory(m_home->path());
    // Starting the counter at 6 makes the first text item take 7, giving "Texte.0_7.bmp". The date
    // item makes no bitmap.
    saved.bitmapCounter = 6;
    QVERIFY(factory.addPending(saved, choice(NewItemFactory::Texte)));
    QVERIFY(saved.commitPending(ProgramKind::Normal));
    QVERIFY(factory.addPending(saved, choice(NewItemFactory::Date)));
    QVERIFY(saved.commitPending(ProgramKind::Normal));
    ProgramFileContext context;
    context.home = m_home->path();
    const QString path = m_home->filePath(QStringLiteral("program.db"));
    QString error;
    // QVERIFY2 shows the save error text if the save fails.
    QVERIFY2(ProgramFile::save(path, saved, ProgramKind::Normal, context, &error), qPrintable(error));

    // The editor of another run, which has made text items of its own.
    ProgramStore store;
    store.bitmapCounter = 40;
    // Opening the file replaces the store's 40 with 7, the value the saved program had reached,
    // even though 7 is lower.
    QVERIFY2(ProgramFile::open(path, store, ProgramKind::Normal, context, &error), qPrintable(error));
    QCOMPARE(store.bitmapCounter, 7);
    // The next text item takes counter 8, and its base number is 2 because two items precede it.
    QVERIFY(factory.addPending(store, choice(NewItemFactory::Text2)));
    QCOMPARE(captions(store, ProgramKind::Normal), (QStringList{"1:Texte.0", "2:Date", "3:Text2.2"}));
    QCOMPARE(store.bitmapCounter, 8);
    QCOMPARE(store.table(ProgramKind::Normal).slot(2).dirstr, m_home->filePath(QStringLiteral("Text2.2_8.bmp")));
}

QTEST_GUILESS_MAIN(TestNewItems)
#include "TestNewItems.moc"
