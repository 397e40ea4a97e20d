// The item type chooser driven through its real controls: the kind and
// animation lists, "OK" pressed in code by the kind buttons and by the user,
// the items it leaves in the store and the bitmap files in the home.

#include "AnimationLibrary.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramStore.h"
#include "SignChoice.h"
#include "TLedProgram.h"
#include "Translation.h"
#include "program/TfiletypeForm.h"
#include "shell/WindowTranslator.h"
#include "support/ShellFixture.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Three enabled animations: "total" and the entries not ending in 1 are skipped.
const QByteArray kIni = "[Animination]\ntotal=5\nAnimation1=1\nAnimation2=0\nAnimation3=11\nAnimation4=10\n"
                        "Animation7=1\n";

// Each test builds its own Fixture, so every test gets a fresh temporary home, store and chooser.
// Members are built in declaration order: home needs dir's path. The chooser holds the library's
// raw pointer. Because members are destroyed in reverse order, the chooser goes before the library
// it points to.
struct Fixture
{
    QTemporaryDir dir;
    Home home{dir.path()};
    ProgramStore store;
    // Read through the lambda at each creation, not copied at construction, so a test may change
    // it later; createItem expects 1 in the item's XBXCarray.
    int signClass = 1;
    std::unique_ptr<AnimationLibrary> library;
    std::unique_ptr<TfiletypeForm> chooser;

    Fixture()
    {
        // The ini is written before the library is built on the next line, so the library finds
        // the three enabled animations.
        writeFile(home.iniPath(), kIni);
        library = std::make_unique<AnimationLibrary>(home.dir());
        // The lambda captures this, which stays valid because the chooser is a member of the same
        // Fixture.
        chooser = std::make_unique<TfiletypeForm>(store, home.dir(), library.get(), [this] { return signClass; });
    }

    // Walks every row of the kind's list model, so a pending, uncommitted item is included as its
    // last caption.
    QStringList captions(ProgramKind kind) const
    {
        QStringList list;
        for (int row = 0; row < store.list(kind).rowCount(); ++row)
            list << store.list(kind).caption(row);
        return list;
    }

    QStringList entries(const QComboBox* box) const
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // Each item is committed right after it is made, so the next one is a new row rather than a
    // replacement. Kind 3 is the date entry, which takes no bitmap, so a filled store still has
    // bitmapCounter -1 and no .bmp file. A failing QVERIFY returns only from this helper, but the
    // failure is already recorded.
    void fill(ProgramKind kind, int count)
    {
        for (int i = 0; i < count; ++i) {
            QVERIFY(chooser->createItem(kind, 3));
            QVERIFY(store.commitPending(kind));
        }
    }
};

} // namespace

// Needed so ProgramKind can be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(ProgramKind)

class TestItemChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists();
    void createItem_data();
    void createItem();
    void textItemsOneAfterAnother();
    void kindButtonDate();
    void nothingBeyondTheLists_data();
    void nothingBeyondTheLists();
    void animationLimit_data();
    void animationLimit();
    void translatedKindNames();
    void okPressedByTheUser();
    void shellWiring();
};

void TestItemChooser::lists()
{
    Fixture f;
    QComboBox* kinds = f.chooser->kindList();
    QCOMPARE(f.chooser->objectName(), QStringLiteral("filetypeForm"));
    // The kind list's positions are the kind numbers createItem takes: 0 text through 5
    // temperature.
    QCOMPARE(f.entries(kinds), (QStringList{"Texte", "Text2", "Animation", "Date", "Heure", "Temperature"}));
    QVERIFY(!kinds->isEditable());
    QVERIFY(!f.chooser->animationList()->isEditable());
    // Animation1, Animation3 (=11) and Animation7 are the entries ending in 1. They are numbered 1
    // to 3 in list order, not by their keys.
    QCOMPARE(f.entries(f.chooser->animationList()), (QStringList{"Animination 1", "Animination 2", "Animination 3"}));

    // The library's list replaces it when the signs or the language change.
    writeFile(f.home.iniPath(), "[Animination]\ntotal=1\nAnimation9=1\n");
    // Rereads the ini just rewritten: only Animation9 is enabled, so the list shrinks to one name.
    f.library->useStartupList();
    QCOMPARE(f.entries(f.chooser->animationList()), QStringList{"Animination 1"});
    // Names set directly replace the library's list whole.
    f.chooser->setAnimationNames({"Ondes", "Soleil"});
    QCOMPARE(f.entries(f.chooser->animationList()), (QStringList{"Ondes", "Soleil"}));
}

// The program already holds one committed date item, so each caption starts with "2:" and each
// name's number is 1, the new row. Normal texts use "." and special texts "_" before that number.
// A bitmap file is the name plus "_" and the bitmap counter, which goes from -1 to 0 here. For
// animations the code is the list index plus one: index 2 gives 3, index 0 gives 1.
void TestItemChooser::createItem_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("animation");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bitmap");
    const ProgramKind normal = ProgramKind::Normal;
    const ProgramKind special = ProgramKind::Special;
    // Each program already holds one item.
    QTest::newRow("normal texte") << normal << 0 << 0 << "2:Texte.1" << 241 << ""
                                  << "Texte.1_0.bmp";
    QTest::newRow("normal text2") << normal << 1 << 0 << "2:Text2.1" << 246 << " "
                                  << "Text2.1_0.bmp";
    QTest::newRow("normal animation") << normal << 2 << 2 << "2:Animination 3" << 3 << "Animination 3"
                                      << "";
    QTest::newRow("normal date") << normal << 3 << 0 << "2:Date" << 238 << "Date"
                                 << "";
    QTest::newRow("normal heure") << normal << 4 << 0 << "2:Heure" << 239 << "Heure"
                                  << "";
    QTest::newRow("normal temperature") << normal << 5 << 0 << "2:Temperature" << 240 << "Temperature"
                                        << "";
    QTest::newRow("special texte") << special << 0 << 0 << "2:Texte_1" << 241 << " "
                                   << "Texte_1_0.bmp";
    QTest::newRow("special text2") << special << 1 << 0 << "2:Text2_1" << 246 << " "
                                   << "Text2_1_0.bmp";
    QTest::newRow("special animation") << special << 2 << 0 << "2:Animination 1" << 1 << "Animination 1"
                                       << "";
    QTest::newRow("special date") << special << 3 << 0 << "2:Date" << 238 << "Date"
                                  << "";
    QTest::newRow("special heure") << special << 4 << 0 << "2:Heure" << 239 << "12:30"
                                   << "";
    QTest::newRow("special temperature") << special << 5 << 0 << "2:Temperature" << 240 << "Temperature"
                                         << "";
}

void TestItemChooser::createItem()
{
    QFETCH(ProgramKind, program);
    QFETCH(int, kind);
    QFETCH(int, animation);
    QFETCH(QString, caption);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, bitmap);

    Fixture f;
    f.fill(program, 1);
    // The other program is the editing one until the kind button is pressed.
    f.store.editing = program == ProgramKind::Normal ? ProgramKind::Special : ProgramKind::Normal;
    QSignalSpy created(f.chooser.get(), &TfiletypeForm::itemCreated);
    // Called with the kind's list position and the animation index, as the dialog's OK would.
    QVERIFY(f.chooser->createItem(program, kind, animation));

    QCOMPARE(f.store.editing, program);
    // Row 1, the one after the item fill committed.
    QCOMPARE(f.store.currentItem, 1);
    QCOMPARE(f.captions(program).value(1), caption);
    QVERIFY(f.store.list(program).hasPending());
    QCOMPARE(created.size(), 1);
    // The signal's second argument is the new item's row.
    QCOMPARE(created.at(0).at(1).toInt(), 1);
    const TheAnimationItem& item = f.store.table(program).slot(1);
    QCOMPARE(int(item.nameint), code);
    QCOMPARE(item.datastring, text);
    // Copied from the fixture's signClass at creation time.
    QCOMPARE(item.XBXCarray, 1);
    QCOMPARE(f.chooser->kindList()->currentIndex(), kind);
    if (bitmap.isEmpty()) {
        QCOMPARE(item.dirstr, QString());
        // No bitmap was taken, so the counter keeps its starting -1.
        QCOMPARE(f.store.bitmapCounter, -1);
    } else {
        QCOMPARE(item.dirstr, f.home.file(bitmap));
        QCOMPARE(f.store.bitmapCounter, 0);
        // mid(2) drops the "2:" prefix, e.g. "2:Texte.1" becomes "Texte.1", the name the bitmap
        // was made from.
        QCOMPARE(f.chooser->baseNameEdit()->text(), caption.mid(2));
        QVERIFY(f.chooser->bitmapError().isEmpty());
    }
    // The date item made by fill wrote no file, so the new item's bitmap, if any, is the only one.
    QStringList bitmaps = QDir(f.home.dir()).entryList({"*.bmp"}, QDir::Files);
    QCOMPARE(bitmaps, bitmap.isEmpty() ? QStringList() : QStringList{bitmap});
}

void TestItemChooser::textItemsOneAfterAnother()
{
    Fixture f;
    // Empty program: the first text is row 0, so "Texte.0", and its bitmap takes counter 0.
    QVERIFY(f.chooser->createItem(ProgramKind::Normal, 0));
    QCOMPARE(f.captions(ProgramKind::Normal), QStringList{"1:Texte.0"});
    QVERIFY(QFileInfo::exists(f.home.file("Texte.0_0.bmp")));
    QVERIFY(f.store.commitPending(ProgramKind::Normal));
    // A discarded pending item and a deleted item keep their numbers used.
    QVERIFY(f.chooser->createItem(ProgramKind::Normal, 1));
    QVERIFY(f.chooser->createItem(ProgramKind::Normal, 0));
    QCOMPARE(f.captions(ProgramKind::Normal), (QStringList{"1:Texte.0", "2:Texte.1"}));
    QCOMPARE(f.store.bitmapCounter, 2);
    QVERIFY(f.store.commitPending(ProgramKind::Normal));
    // Row 0 goes; the old row 1, "Texte.1", moves up. The new item at row 1 is named "Texte.1"
    // again and takes counter 3. None of the bitmap files made so far is deleted.
    f.store.removeItem(ProgramKind::Normal, 0);
    QVERIFY(f.chooser->createItem(ProgramKind::Normal, 0));
    QCOMPARE(f.captions(ProgramKind::Normal), (QStringList{"1:Texte.1", "2:Texte.1"}));
    QCOMPARE(f.store.table(ProgramKind::Normal).slot(1).dirstr, f.home.file("Texte.1_3.bmp"));
    QCOMPARE(QDir(f.home.dir()).entryList({"*.bmp"}, QDir::Files),
             (QStringList{"Text2.1_1.bmp", "Texte.0_0.bmp", "Texte.1_2.bmp", "Texte.1_3.bmp"}));
}

void TestItemChooser::kindButtonDate()
{
    Fixture f;
    // The kind button makes and confirms a date item in one step, filling the slot's display
    // fields.
    QVERIFY(f.chooser->kindButton(ProgramKind::Normal, 3));
    const TheAnimationItem& item = f.store.table(ProgramKind::Normal).slot(0);
    QCOMPARE(item.inmodeint, quint8(3));
    QCOMPARE(item.outmodeint, quint8(0));
    QCOMPARE(item.outspeed, quint8(1));
    QCOMPARE(item.showlab, quint8(49));
    QCOMPARE(item.showlab_1, quint8(48));
    QCOMPARE(item.fontsize, 12);
    QCOMPARE(item.fontbold, 16);
    QCOMPARE(f.captions(ProgramKind::Normal), QStringList{"1:Date"});
}

void TestItemChooser::nothingBeyondTheLists_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("animation");
    // 44 committed items fill a normal program and 6 fill a special one, so one more is refused.
    QTest::newRow("45th entry") << ProgramKind::Normal << 44 << 0 << 0;
    QTest::newRow("7th special entry") << ProgramKind::Special << 6 << 4 << 0;
    // The kind list has six entries, 0 to 5; 6 and -1 fall outside it, and animation 3 falls past
    // the three names.
    QTest::newRow("kind 6") << ProgramKind::Normal << 0 << 6 << 0;
    QTest::newRow("kind -1") << ProgramKind::Normal << 0 << -1 << 0;
    QTest::newRow("animation past the list") << ProgramKind::Normal << 0 << 2 << 3;
}

void TestItemChooser::nothingBeyondTheLists()
{
    QFETCH(ProgramKind, program);
    QFETCH(int, items);
    QFETCH(int, kind);
    QFETCH(int, animation);

    Fixture f;
    // The items come from fill, so they take no bitmap and leave the counter at -1.
    f.fill(program, items);
    const QStringList before = f.captions(program);
    // A refused creation must leave the captions, counter and bitmap files exactly as they were.
    QVERIFY(!f.chooser->createItem(program, kind, animation));
    QCOMPARE(f.captions(program), before);
    QCOMPARE(f.store.bitmapCounter, -1);
    QCOMPARE(QDir(f.home.dir()).entryList({"*.bmp"}, QDir::Files), QStringList());
}

void TestItemChooser::animationLimit_data()
{
    QTest::addColumn<ProgramKind>("program");
    QTest::addColumn<int>("animations");
    QTest::addColumn<bool>("created");
    // AniTotal caps animations in a normal program at 15, SpeAniTotal in a special program at 2;
    // the row at the cap is refused.
    QTest::newRow("14 of 15") << ProgramKind::Normal << 14 << true;
    QTest::newRow("15 of 15") << ProgramKind::Normal << 15 << false;
    QTest::newRow("special 1 of 2") << ProgramKind::Special << 1 << true;
    QTest::newRow("special 2 of 2") << ProgramKind::Special << 2 << false;
}

void TestItemChooser::animationLimit()
{
    QFETCH(ProgramKind, program);
    QFETCH(int, animations);
    QFETCH(bool, created);

    Fixture f;
    // The caps go into the system section before any item is made, so the chooser sees them at
    // each creation.
    IniFile(f.home.iniPath()).writeStrings("system", {{"AniTotal", "15"}, {"SpeAniTotal", "2"}});
    for (int i = 0; i < animations; ++i) {
        // i % 3 cycles through the three animation names; each one is committed, so they count
        // against the cap.
        QVERIFY(f.chooser->createItem(program, 2, i % 3));
        QVERIFY(f.store.commitPending(program));
    }
    // A pending clock at row `animations`, the item chooseAnimation tries to replace.
    QVERIFY(f.chooser->createItem(program, 4));
    // Asks to turn the pending item into animation index 1, code 2, which succeeds only below the
    // cap.
    QCOMPARE(f.chooser->chooseAnimation(program, 1), created);
    const TheAnimationItem& pending = f.store.table(program).slot(animations);
    // Refused, the pending clock stays; otherwise the animation took its place.
    QCOMPARE(pending.nameint, created ? quint8(2) : KindCode::kClock);
    // Either way the pending row stays; nothing is appended.
    QCOMPARE(f.store.list(program).rowCount(), animations + 1);
    QVERIFY(f.store.list(program).hasPending());
}

void TestItemChooser::translatedKindNames()
{
    Fixture f;
    // Copies the shipped English file into the home's language folder so TranslationFile can read
    // it.
    writeFile(f.home.file("language/ENGLISH.ini"), readFile(QStringLiteral(CROSS_SHARE_DIR) + "/language/ENGLISH.ini"));
    SharedTexts shared;
    // Renames the kind entries in place; the animation names come from the ini and stay
    // untranslated.
    TranslateWindow(TranslationFile(f.home.languageDir(), QStringLiteral("ENGLISH")), f.chooser.get(), nullptr, shared);
    QCOMPARE(f.entries(f.chooser->kindList()),
             (QStringList{"Text", "Text 2", "Animation", "Date", "Time", "Temperature"}));
    QCOMPARE(f.chooser->animationList()->itemText(0), QStringLiteral("Animination 1"));

    // The positions stay: position 4 is the clock in every language.
    QVERIFY(f.chooser->createItem(ProgramKind::Normal, 4));
    QVERIFY(f.store.commitPending(ProgramKind::Normal));
    QVERIFY(f.chooser->createItem(ProgramKind::Normal, 0));
    // The clock's caption takes the translated name, while the text item keeps the built-in
    // "Texte" base.
    QCOMPARE(f.captions(ProgramKind::Normal), (QStringList{"1:Time", "2:Texte.1"}));
    QCOMPARE(f.store.table(ProgramKind::Normal).slot(0).nameint, KindCode::kClock);
    QCOMPARE(f.store.table(ProgramKind::Normal).slot(0).datastring, QStringLiteral("Time"));
}

void TestItemChooser::okPressedByTheUser()
{
    Fixture f;
    // OK adds to the program being edited, here the special one.
    f.store.editing = ProgramKind::Special;
    f.chooser->show();
    // The click is sent only once the window is exposed, so it reaches the button.
    QVERIFY(QTest::qWaitForWindowExposed(f.chooser.get()));
    f.chooser->kindList()->setCurrentIndex(2);
    // Index 1 is "Animination 2", whose code is 2.
    f.chooser->animationList()->setCurrentIndex(1);
    QTest::mouseClick(f.chooser->okButton(), Qt::LeftButton);
    QCOMPARE(f.captions(ProgramKind::Special), QStringList{"1:Animination 2"});
    QCOMPARE(f.store.table(ProgramKind::Special).slot(0).nameint, quint8(2));
    QVERIFY(!f.chooser->isVisible());
    // OK both hides the dialog and accepts it.
    QCOMPARE(f.chooser->result(), int(QDialog::Accepted));
}

void TestItemChooser::shellWiring()
{
    ShellFixture f;
    ApplicationShell& shell = f.start();
    TfiletypeForm* chooser = shell.itemChooser();
    QVERIFY(chooser);
    // The shell's chooser reads the class from the sign choice, so 0 here shows up in the item's
    // XBXCarray.
    shell.signChoice().currentClass = 0;
    QVERIFY(chooser->createItem(ProgramKind::Normal, 0));
    const TheAnimationItem& item = shell.programs().table(ProgramKind::Normal).slot(0);
    QCOMPARE(item.XBXCarray, 0);
    // The bitmap goes into the shell's home, and the file really exists there.
    QCOMPARE(item.dirstr, f.home.file("Texte.0_0.bmp"));
    QVERIFY(QFileInfo::exists(item.dirstr));
    // The animation list is the library's.
    QCOMPARE(chooser->animationList()->count(), shell.animations().names().size());
    QVERIFY(chooser->animationList()->count() > 0);
}

QTEST_MAIN(TestItemChooser)
#include "TestItemChooser.moc"
