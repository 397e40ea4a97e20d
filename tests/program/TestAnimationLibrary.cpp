// The animation library: which animations the chosen signs can play, their
// names, preview files and codes, the rules of the library window, the
// settings file of an animation package, and the animations we ship.

#include "AnimationLibrary.h"
#include "AnimationSelection.h"
#include "IniFile.h"
#include "ProgramStore.h"
#include "TAnmiConfigIniOptions.h"
#include "TLedProgram.h"
#include "Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The directory given by CROSS_SHARE_DIR. The shipped-animation test copies vivizudu.ini from it
// and looks up every gif path there.
const QString kShare = QStringLiteral(CROSS_SHARE_DIR);
// These four language names serve twice: packageSettings expects the default country name for each
// of them, and shippedAnimationsAndNames makes one data row per name.
const QStringList kLanguages = {"FRANCAIS", "ENGLISH", "ITALIANO", "NEDERLANDS"};

using Numbers = QVector<quint8>;

// A home with a vivizudu.ini of the given text and a few names.
struct Home
{
    // The home directory that each AnimationLibrary in these tests is built on. QTemporaryDir
    // deletes it when the Home goes out of scope, so no test sees another test's files.
    QTemporaryDir dir;

    // The file starts with a [Language] section and then takes config exactly as given, so config
    // must open its own section header. For example, Home("[AnimationList]\nXAList=3\n") yields a
    // file with two sections and the language FRANCAIS.
    explicit Home(const QByteArray& config, const QString& language = QStringLiteral("FRANCAIS"))
    {
        write(QStringLiteral("vivizudu.ini"), "[Language]\nLanguage=" + language.toUtf8() + "\n" + config);
    }
    // mkpath creates the parent folders first, so nested names such as "language/FRANCAIS.ini" can
    // be written. A failed open records a failure and returns from write only; the calling test
    // goes on.
    void write(const QString& relative, const QByteArray& content)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Builds an IniFile on the home's vivizudu.ini each time it is called. GetAnimationList and
    // startupList take this form.
    IniFile config() const { return IniFile(dir.filePath(QStringLiteral("vivizudu.ini"))); }
};

// Shared list text. In the rows below, sign class 2 takes SpecilList then XAList, class 1 takes
// SpecilList then XBList, and an XD sign of class 0 or 1 takes XBList alone. The padded "001,007"
// parses to 1 and 7.
const QByteArray kLists = "[AnimationList]\n"
                          "XAList=1,2,3\n"
                          "XBList=4,5\n"
                          "SpecilList=7,8\n"
                          "RandomList=001,007\n"
                          "RandomList_XB=004\n"
                          "RandomList_XD=005\n";

// A program item with the given code and speed and a stop time of 5. Its datastring "anim N" lets
// a test recognise the item after it has passed through the store.
TheAnimationItem animation(quint8 code, quint8 speed = 3)
{
    TheAnimationItem item;
    item.nameint = code;
    item.inspeed = speed;
    item.stoptime = 5;
    item.datastring = QStringLiteral("anim %1").arg(code);
    return item;
}

} // namespace

// Each slot ending in _data fills the rows for the slot of the same name without the suffix;
// QFETCH and QTEST read those rows.
class TestAnimationLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void animationList_data();
    void animationList();
    void malformedEntriesAreSkippedOneByOne_data();
    void malformedEntriesAreSkippedOneByOne();
    void startupList();
    void membershipIgnoresPadding_data();
    void membershipIgnoresPadding();
    void names_data();
    void names();
    void paths_data();
    void paths();
    void filesLieUnderTheHome();
    void gifSpeeds_data();
    void gifSpeeds();
    void animationCodes_data();
    void animationCodes();
    void selectionMirrorsTheProgram();
    void selectionTicks_data();
    void selectionTicks();
    void selectionSettingsAndChosenItems();
    void limitTexts_data();
    void limitTexts();
    void packageSettings();
    void shippedAnimationsAndNames_data();
    void shippedAnimationsAndNames();
};

// The expected lists are the concatenations of the configured lists. For example, class 2 gives
// SpecilList 7,8 followed by XAList 1,2,3, so {7,8,1,2,3}, with the random list {1,7}.
void TestAnimationLibrary::animationList_data()
{
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<int>("signClass");
    QTest::addColumn<bool>("xd");
    QTest::addColumn<Numbers>("numbers");
    QTest::addColumn<Numbers>("random");
    QTest::newRow("class 2: special ahead of XA") << kLists << 2 << false << Numbers{7, 8, 1, 2, 3} << Numbers{1, 7};
    // Class 3 yields the class 2 lists even with xd set, unlike class 1 in the XD row below.
    QTest::newRow("class 3 as class 2") << kLists << 3 << true << Numbers{7, 8, 1, 2, 3} << Numbers{1, 7};
    QTest::newRow("class 1: special ahead of XB") << kLists << 1 << false << Numbers{7, 8, 4, 5} << Numbers{4};
    QTest::newRow("XD sign: XB alone") << kLists << 0 << true << Numbers{4, 5} << Numbers{4};
    QTest::newRow("class 1 among XD signs") << kLists << 1 << true << Numbers{4, 5} << Numbers{4};
    // An empty SpecilList adds nothing, and with no RandomList key the random list is empty.
    QTest::newRow("empty special list") << QByteArray("[AnimationList]\nXAList=1,2\nSpecilList=\n") << 2 << false
                                        << Numbers{1, 2} << Numbers{};
    // With no [AnimationList] section at all, both lists come out empty rather than failing.
    QTest::newRow("no lists at all") << QByteArray() << 2 << false << Numbers{} << Numbers{};
}

// Checks that the static reader and a library instance after rebuild give equal lists for the same
// file and sign choice.
void TestAnimationLibrary::animationList()
{
    QFETCH(QByteArray, lists);
    QFETCH(int, signClass);
    QFETCH(bool, xd);
    Home home(lists);
    const AnimationNumberList list = AnimationLibrary::GetAnimationList(home.config(), signClass, xd);
    QTEST(list.numbers(), "numbers");
    QTEST(list.randomList(), "random");
    // A list read from [AnimationList] is never flagged as the startup list; only startupList sets
    // that flag.
    QVERIFY(!list.isStartupList());

    // The instance of a run holds the same list.
    AnimationLibrary library(home.dir.path());
    // rebuild reads the vivizudu.ini in the directory the library was constructed with, that is,
    // the same file home.config() opens.
    library.rebuild(signClass, xd);
    QCOMPARE(library.list(), list);
}

// Each comma-separated part is accepted or dropped on its own. Only whole decimal numbers from 1
// to 255 survive: 0, 256, -1, "5x" and "x5" are dropped. Blanks around a number are allowed, and
// "010" reads as 10.
void TestAnimationLibrary::malformedEntriesAreSkippedOneByOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Numbers>("numbers");
    QTest::newRow("plain") << "7,8,1" << Numbers{7, 8, 1};
    QTest::newRow("empty parts") << ",7,,8," << Numbers{7, 8};
    QTest::newRow("above 255 and zero") << "256,3,0,255" << Numbers{3, 255};
    QTest::newRow("letters") << "a,4,5x,x5,6" << Numbers{4, 6};
    QTest::newRow("negative") << "-1,9" << Numbers{9};
    QTest::newRow("blanks around numbers") << " 10 , 11" << Numbers{10, 11};
    QTest::newRow("leading zeros") << "007,010" << Numbers{7, 10};
    // "1;2" is one part that is not a number, so only 3 is kept; a semicolon is not a separator.
    QTest::newRow("other separators") << "1;2,3" << Numbers{3};
    QTest::newRow("empty") << "" << Numbers{};
}

// parse works on text alone, with no file or library involved.
void TestAnimationLibrary::malformedEntriesAreSkippedOneByOne()
{
    QFETCH(QString, text);
    QTEST(AnimationNumberList::parse(text), "numbers");
}

void TestAnimationLibrary::startupList()
{
    // Expected {1, 11, 3}, in section order. A key whose value ends in 1 gives its key number, so
    // Animation3=21 yields 3. Animation2=0, Animation10=10, Something, the bare Animation key and
    // Animation300 add nothing.
    Home home("[Animination]\n"
              "total=50\n"
              "Animation1=1\n"
              "Animation2=0\n"
              "Animation11=11\n"
              "Animation10=10\n"
              "Animation3=21\n"
              "Something=1\n"
              "Animation300=1\n"
              "Animation=1\n");
    const AnimationNumberList list = AnimationLibrary::startupList(home.config());
    // "11" ends in 1 and counts; "10" does not; order of the section.
    QCOMPARE(list.numbers(), Numbers({1, 11, 3}));
    // Only a list built by startupList carries this flag.
    QVERIFY(list.isStartupList());

    AnimationLibrary library(home.dir.path());
    library.useStartupList();
    // Startup names go by position (1, 2, 3), not by the numbers 1, 11, 3.
    QCOMPARE(library.names(), QStringList({"Animination 1", "Animination 2", "Animination 3"}));
    // Nothing is random before a sign is chosen.
    QVERIFY(!library.isRandomAt(0));
}

// Membership compares parsed numeric values, not text. "007" contains 7, but "010" does not
// contain 1 and "114" does not contain 14. The same rows serve both checks because both take a
// parsed number list.
void TestAnimationLibrary::membershipIgnoresPadding_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("member");
    QTest::newRow("three digits") << 7 << "001,007" << true;
    QTest::newRow("two digits") << 7 << "07,08" << true;
    QTest::newRow("plain") << 7 << "7,8" << true;
    QTest::newRow("1 is not part of 010") << 1 << "010" << false;
    QTest::newRow("20 is not part of 200") << 20 << "200,120" << false;
    QTest::newRow("14 in the language list") << 14 << "14,15,16" << true;
    QTest::newRow("114 is not 14") << 14 << "114" << false;
    QTest::newRow("empty") << 7 << "" << false;
}

void TestAnimationLibrary::membershipIgnoresPadding()
{
    QFETCH(int, number);
    QFETCH(QString, list);
    QFETCH(bool, member);
    const Numbers numbers = AnimationNumberList::parse(list);
    // isRandomCapable and isLanguageDependent are expected to agree on every row.
    QCOMPARE(AnimationLibrary::isRandomCapable(quint8(number), numbers), member);
    QCOMPARE(AnimationLibrary::isLanguageDependent(quint8(number), numbers), member);
}

// The list is 7, 8, 17, 2. English looks up key number minus one: 7 gives en6, 8 gives en7, 17
// gives en16 and 2 gives en1.
void TestAnimationLibrary::names_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");
    // The list is 7, 8, 17, 2: French names by position, the others by number.
    QTest::newRow("French by position") << "FRANCAIS" << QStringList({"fr0", "fr1", "fr2", "Animation 2"});
    // French goes by position instead: keys 0, 1 and 2 exist, but position 3 has no key, so that
    // entry falls back to "Animation 2".
    QTest::newRow("English by number") << "ENGLISH" << QStringList({"en6", "en7", "en16", "en1"});
    QTest::newRow("no such language") << "Chinese"
                                      << QStringList({"Animation 7", "Animation 8", "Animation 17", "Animation 2"});
}

void TestAnimationLibrary::names()
{
    QFETCH(QString, language);
    // The translation files sit under language/ in the home. Keys such as fr16 and en0 go unused,
    // which shows how each language picks its keys.
    Home home("[AnimationList]\nSpecilList=7,8\nXAList=17,2\n", language);
    home.write("language/FRANCAIS.ini", "[Translations]\n"
                                        "filetypeForm.ComboBox2Items.0=fr0\n"
                                        "filetypeForm.ComboBox2Items.1=fr1\n"
                                        "filetypeForm.ComboBox2Items.2=fr2\n"
                                        "filetypeForm.ComboBox2Items.16=fr16\n");
    home.write("language/ENGLISH.ini", "[Translations]\n"
                                       "filetypeForm.ComboBox2Items.0=en0\n"
                                       "filetypeForm.ComboBox2Items.1=en1\n"
                                       "filetypeForm.ComboBox2Items.6=en6\n"
                                       "filetypeForm.ComboBox2Items.7=en7\n"
                                       "filetypeForm.ComboBox2Items.16=en16\n");
    AnimationLibrary library(home.dir.path());
    library.rebuild(2, false);
    // language() returns the configured name even when there is no translation file for it, as in
    // the Chinese row.
    QCOMPARE(library.language(), language);
    QTEST(library.names(), "names");
}

// A number that is not language-dependent maps to video/N.swf whatever the language, with still
// images under Ani_Static. A language-dependent one is sent to SAnimination/<folder> for English,
// Dutch and Italian, with stills in S. French keeps the plain paths, and any other language gets
// an empty path.
void TestAnimationLibrary::paths_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("still");
    QTest::addColumn<QString>("path");
    QTest::newRow("moving") << 3 << "ENGLISH" << false << "video/3.swf";
    QTest::newRow("still") << 3 << "ENGLISH" << true << "video/Ani_Static/3.swf";
    QTest::newRow("any language") << 3 << "Chinese" << false << "video/3.swf";
    QTest::newRow("words, French") << 17 << "FRANCAIS" << false << "video/17.swf";
    QTest::newRow("words, French, still") << 17 << "FRANCAIS" << true << "video/Ani_Static/17.swf";
    QTest::newRow("words, English") << 17 << "ENGLISH" << false << "video/SAnimination/English/17.swf";
    QTest::newRow("words, English, still") << 17 << "ENGLISH" << true << "video/SAnimination/English/S/17.swf";
    QTest::newRow("words, Dutch") << 14 << "NEDERLANDS" << false << "video/SAnimination/Belgium/14.swf";
    QTest::newRow("words, Italian, still") << 21 << "ITALIANO" << true << "video/SAnimination/Italian/S/21.swf";
    QTest::newRow("words, other language") << 17 << "Chinese" << false << "";
    QTest::newRow("words, other language, still") << 17 << "Chinese" << true << "";
}

void TestAnimationLibrary::paths()
{
    QFETCH(int, number);
    QFETCH(QString, language);
    QFETCH(bool, still);
    QFETCH(QString, path);
    // The file does not exist, so these are the numbers languageAnimations yields without
    // configuration. By the rows above, they include 14, 17 and 21 but not 3.
    const Numbers languageAnimations = AnimationLibrary::languageAnimations(IniFile(QStringLiteral("/nonexistent")));
    const QString found = AnimationLibrary::animationPath(
        quint8(number), AnimationLibrary::isLanguageDependent(quint8(number), languageAnimations), language,
        still ? AnimationVariant::Static : AnimationVariant::Moving);
    QCOMPARE(found, path);
    // gifTwin swaps swf for gif, and an empty path stays empty.
    QCOMPARE(AnimationLibrary::gifTwin(found), QString(path).replace("swf", "gif"));
}

void TestAnimationLibrary::filesLieUnderTheHome()
{
    // LanguageAni=017 in [XBAnimination] makes 17 language-dependent here. In English its still
    // gif therefore lies under SAnimination/English/S.
    Home home("[AnimationList]\nXAList=3,17\n[XBAnimination]\nLanguageAni=017\n", QStringLiteral("ENGLISH"));
    AnimationLibrary library(home.dir.path());
    library.rebuild(2, false);
    const QDir dir(home.dir.path());
    QCOMPARE(library.animationFileAt(0, AnimationVariant::Moving), dir.filePath("video/3.swf"));
    QCOMPARE(library.gifFileAt(1, AnimationVariant::Static), dir.filePath("video/SAnimination/English/S/17.gif"));
    // The list holds two entries, so index 2 is out of range and yields an empty string.
    QCOMPARE(library.gifFileAt(2, AnimationVariant::Moving), QString()); // past the end

    // The language is changed through a separate IniFile. refresh then rereads it, so entry 1,
    // which is language-dependent, loses its file while entry 0 keeps video/3.gif.
    IniFile(home.dir.filePath("vivizudu.ini")).writeString("Language", "Language", "Chinese");
    library.refresh();
    QCOMPARE(library.gifFileAt(1, AnimationVariant::Moving), QString());
    QCOMPARE(library.gifFileAt(0, AnimationVariant::Moving), dir.filePath("video/3.gif"));
}

// The expected percentages for speed codes 1, 2, 3, 5 and 7 are 305, 203, 153, 101 and 70. Code 4
// gives 100.
void TestAnimationLibrary::gifSpeeds_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("percent");
    QTest::newRow("1") << 1 << 305;
    QTest::newRow("2") << 2 << 203;
    QTest::newRow("3") << 3 << 153;
    QTest::newRow("5") << 5 << 101;
    QTest::newRow("7") << 7 << 70;
    QTest::newRow("no slider gives 4") << 4 << 100;
    // 131 is 3 with bit 128 set. The bit is not stripped, so the result is 100 rather than 153.
    QTest::newRow("static bit left in") << 131 << 100;
}

void TestAnimationLibrary::gifSpeeds()
{
    QFETCH(int, code);
    QTEST(AnimationLibrary::gifSpeed(code), "percent");
}

// kindCode is a 1-based position in the list: 3 picks 17 and 1 picks 6. French sends the number
// itself, while other languages send other codes for language-dependent entries, such as English
// 17 giving 88 and Dutch 11 giving 86. With xd, the kind code is sent unchanged, even past the
// list.
void TestAnimationLibrary::animationCodes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("xd");
    QTest::addColumn<int>("kindCode");
    QTest::addColumn<int>("code"); // -1: none
    // The list is 6, 11, 17, 29, 130, 5, 200.
    QTest::newRow("French 17") << "FRANCAIS" << false << 3 << 17;
    QTest::newRow("French 6") << "FRANCAIS" << false << 1 << 6;
    QTest::newRow("English 17") << "ENGLISH" << false << 3 << 88;
    QTest::newRow("English 6") << "ENGLISH" << false << 1 << 82;
    QTest::newRow("Dutch 11") << "NEDERLANDS" << false << 2 << 86;
    QTest::newRow("Italian 11") << "ITALIANO" << false << 2 << 84;
    QTest::newRow("other language 17") << "Chinese" << false << 3 << 87;
    QTest::newRow("Dutch 29") << "NEDERLANDS" << false << 4 << 125;
    QTest::newRow("French 130") << "FRANCAIS" << false << 5 << 130;
    QTest::newRow("English 130") << "ENGLISH" << false << 5 << 132;
    QTest::newRow("English 5") << "ENGLISH" << false << 6 << 5;
    QTest::newRow("English 200") << "ENGLISH" << false << 7 << 200;
    QTest::newRow("XD: the kind code itself") << "ENGLISH" << true << 5 << 5;
    QTest::newRow("XD: past the list too") << "ENGLISH" << true << 150 << 150;
    QTest::newRow("past the list") << "FRANCAIS" << false << 8 << -1;
    // 200 is a value in the list, but as a position it lies past the seven entries, so nothing is
    // sent.
    QTest::newRow("last kind code") << "FRANCAIS" << false << 200 << -1;
    QTest::newRow("zero") << "FRANCAIS" << false << 0 << -1;
    QTest::newRow("not an animation") << "FRANCAIS" << true << 241 << -1;
}

void TestAnimationLibrary::animationCodes()
{
    QFETCH(QString, language);
    QFETCH(bool, xd);
    QFETCH(int, kindCode);
    QFETCH(int, code);
    Home home("[AnimationList]\nXAList=6,11,17,29,130,5,200\n", language);
    // The home path, sign class 2, the xd flag, the position code and the variant go in. An empty
    // result becomes -1 so that it can be compared with the code column.
    const auto sent = AnimationLibrary::itemAnimation(home.dir.path(), 2, xd, kindCode, AnimationVariant::Moving);
    QCOMPARE(sent ? int(sent->code) : -1, code);
}

void TestAnimationLibrary::selectionMirrorsTheProgram()
{
    // The rows are 7, 8, 1, 2, 3. RandomList=001 marks number 1, on row 2, as random-capable.
    Home home("[AnimationList]\nSpecilList=7,8\nXAList=1,2,3\nRandomList=001\n");
    AnimationLibrary library(home.dir.path());
    library.rebuild(2, false);
    ProgramStore store;
    // Item codes are 1-based row positions, so 3 selects row 2 and 5 selects row 4.
    // KindCode::kText, 150 and 0 match no row.
    const quint8 codes[] = {3, KindCode::kText, 150, 0, 5};
    for (quint8 code : codes) {
        TheAnimationItem item = animation(code, 7);
        item.Check_BB = 1;
        QVERIFY(store.createPending(ProgramKind::Normal, item, item.datastring));
        QVERIFY(store.commitPending(ProgramKind::Normal));
    }
    AnimationSelection selection;
    // The fifth argument is the limit of ticked rows and the sixth is the stored answer to the
    // random question, here 1.
    selection.load(library, ProgramKind::Normal, store.table(ProgramKind::Normal), store.itemCount(ProgramKind::Normal),
                   15, 1);
    QCOMPARE(selection.rowCount(), 5);
    // Codes 3 and 5 are rows 2 and 4; 150 lies outside the list and 0 is no code.
    QCOMPARE(selection.GetCheckedCount(), 2);
    QVERIFY(selection.isTicked(2));
    QVERIFY(selection.isTicked(4));
    // Only the two items that match rows are counted in the selection's table.
    QCOMPARE(selection.table().total, 2);
    QCOMPARE(selection.slot(2).inspeed, quint8(7));
    QCOMPARE(selection.slot(2).Check_BB, quint8(1));
    QCOMPARE(selection.slot(2).datastring, QStringLiteral("anim 3"));
    // A row the program does not use: the defaults of a new animation.
    const TheAnimationItem& fresh = selection.slot(1);
    // A fresh row takes its row position plus one as nameint, speed 3, stop time 5, no static
    // flag, and the library's name for the row.
    QCOMPARE(fresh.nameint, quint8(2));
    QCOMPARE(fresh.inspeed, quint8(3));
    QCOMPARE(fresh.stoptime, quint8(5));
    QCOMPARE(fresh.Check_BB, quint8(0));
    QCOMPARE(fresh.XBXCarray, 2);
    QCOMPARE(fresh.datastring, library.nameAt(1));
    // With ticked rows loaded, the stored answer 1 is kept, and loading alone does not mark the
    // selection as needing an update.
    QCOMPARE(selection.randomAnswer(), 1);
    QVERIFY(!selection.IsNeedUpdate());

    // Nothing ticked: the random answer starts again from "not asked" -
    // unless the special program is open, which the answer does not concern.
    ProgramStore empty;
    // Reloading from an empty store with answer 2 resets a Normal selection to 0, while a Special
    // one keeps 2.
    selection.load(library, ProgramKind::Normal, empty.table(ProgramKind::Normal), 0, 15, 2);
    QCOMPARE(selection.randomAnswer(), 0);
    selection.load(library, ProgramKind::Special, empty.table(ProgramKind::Special), 0, 2, 2);
    QCOMPARE(selection.randomAnswer(), 2);
}

// Rows 0 and 2 (numbers 7 and 1) are random-capable. Only the first tick of such a row asks the
// question, until no random row is ticked any more; then the next one asks again. A tick past the
// limit is refused, and an untick makes room again.
void TestAnimationLibrary::selectionTicks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("limit");
    // The column name and the encoding of ticks in it.
    QTest::addColumn<QList<int>>("ticks"); // rows ticked in turn; negative: unticked (row -1 - n)
    QTest::addColumn<QList<bool>>("accepted");
    QTest::addColumn<QList<bool>>("asked");
    QTest::addColumn<int>("checked");
    // Rows of 7, 8, 1, 2, 3 with 1 and 7 random-capable; every question answered no.
    const int normal = int(ProgramKind::Normal), special = int(ProgramKind::Special);
    QTest::newRow("random row asks once")
        << normal << 15 << QList<int>{0, 2} << QList<bool>{true, true} << QList<bool>{true, false} << 2;
    QTest::newRow("plain rows never ask")
        << normal << 15 << QList<int>{1, 3} << QList<bool>{true, true} << QList<bool>{false, false} << 2;
    QTest::newRow("asked again after the last random row went")
        << normal << 15 << QList<int>{0, -1, 2} << QList<bool>{true, true, true} << QList<bool>{true, false, true} << 1;
    // With limit 2, the third tick, on row 4, is refused, and no tick in this row asks the random
    // question.
    QTest::newRow("limit reached") << normal << 2 << QList<int>{1, 3, 4} << QList<bool>{true, true, false}
                                   << QList<bool>{false, false, false} << 2;
    // -4 unticks row 3 (-1 - -4 = 3), after which row 4 fits under the limit.
    QTest::newRow("room again after an untick")
        << normal << 2 << QList<int>{1, 3, -4, 4} << QList<bool>{true, true, true, true}
        << QList<bool>{false, false, false, false} << 2;
    // Even the random-capable rows 0 and 2 ask nothing in the special program, and the third tick
    // meets its limit of 2.
    QTest::newRow("special program never asks") << special << 2 << QList<int>{0, 2, 1} << QList<bool>{true, true, false}
                                                << QList<bool>{false, false, false} << 2;
}

void TestAnimationLibrary::selectionTicks()
{
    QFETCH(int, kind);
    QFETCH(int, limit);
    QFETCH(QList<int>, ticks);
    QFETCH(QList<bool>, accepted);
    QFETCH(QList<bool>, asked);
    Home home("[AnimationList]\nSpecilList=7,8\nXAList=1,2,3\nRandomList=001,007\n");
    AnimationLibrary library(home.dir.path());
    library.rebuild(2, false);
    ProgramStore store;
    AnimationSelection selection;
    selection.load(library, ProgramKind(kind), store.table(ProgramKind(kind)), 0, limit, 0);
    for (int i = 0; i < ticks.size(); ++i) {
        const bool tick = ticks.at(i) >= 0;
        // -1 - n decodes an untick of row n. For example, -1 stands for row 0.
        const int row = tick ? ticks.at(i) : -1 - ticks.at(i);
        const AnimationSelection::TickOutcome outcome = selection.setTicked(row, tick);
        QCOMPARE(outcome.accepted, accepted.at(i));
        QCOMPARE(outcome.askRandom, asked.at(i));
        // An accepted tick leaves the row ticked and an accepted untick leaves it clear. In the
        // data, only ticks are ever refused, and a refused tick leaves the row clear.
        QCOMPARE(selection.isTicked(row), tick == outcome.accepted);
        // Every question is answered no, as the data rows assume.
        if (outcome.askRandom)
            selection.answerRandom(false);
    }
    QTEST(selection.GetCheckedCount(), "checked");
    // Any accepted change marks the selection as needing an update, in contrast to a plain load.
    QCOMPARE(selection.IsNeedUpdate(), true);
    // Ticked rows blue; at the limit the others grey.
    for (int row = 0; row < selection.rowCount(); ++row) {
        // Ticked takes precedence; the other rows show Locked only while the list is locked.
        const auto look = selection.isTicked(row)  ? AnimationSelection::RowLook::Ticked
                          : selection.IsLockList() ? AnimationSelection::RowLook::Locked
                                                   : AnimationSelection::RowLook::Plain;
        QCOMPARE(selection.look(row), look);
    }
    // The list locks once the count reaches the limit. For example, rows 1 and 3 ticked with limit
    // 2 lock it, and appending is then refused.
    QCOMPARE(selection.IsLockList(), selection.GetCheckedCount() >= limit);
    QCOMPARE(selection.IsCanAppend(), !selection.IsLockList());
}

void TestAnimationLibrary::selectionSettingsAndChosenItems()
{
    // The rows are 7, 8, 1, 2, 3. Row 4 is ticked before row 1, to show that chosenItems keeps row
    // order.
    Home home("[AnimationList]\nSpecilList=7,8\nXAList=1,2,3\n");
    AnimationLibrary library(home.dir.path());
    library.rebuild(2, false);
    ProgramStore store;
    AnimationSelection selection;
    selection.load(library, ProgramKind::Normal, store.table(ProgramKind::Normal), 0, 15, 0);
    selection.setTicked(4, true);
    selection.setTicked(1, true);
    selection.setSpeedSlider(4, 5);
    selection.setStopSlider(4, 1);
    selection.setStatic(4, true);
    selection.setSpeedSlider(1, 1);
    selection.setStopSlider(1, 5);
    selection.setSpeedSlider(99, 3); // no such row: nothing happens

    const auto chosen = selection.chosenItems();
    QCOMPARE(chosen.size(), 2);
    // In list order, whatever the order of the ticks.
    QCOMPARE(chosen.at(0).first.nameint, quint8(2));
    // Row 1 set with speed slider 1 and stop slider 5 gives inspeed 7 and stoptime 9. Row 4, with
    // sliders 5 and 1 and static on, gives 1, 1 and Check_BB 1.
    QCOMPARE(chosen.at(0).first.inspeed, quint8(7));
    QCOMPARE(chosen.at(0).first.stoptime, quint8(9));
    QCOMPARE(chosen.at(0).second, library.nameAt(1));
    QCOMPARE(chosen.at(1).first.nameint, quint8(5));
    QCOMPARE(chosen.at(1).first.inspeed, quint8(1));
    QCOMPARE(chosen.at(1).first.stoptime, quint8(1));
    QCOMPARE(chosen.at(1).first.Check_BB, quint8(1));
}

// The number 15 in the text is replaced by the limit wherever it occurs, as in the special row. A
// limit of 15 leaves the text as it was.
void TestAnimationLibrary::limitTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("special") << "15 animations au maximum (15)" << 2 << "2 animations au maximum (2)";
    QTest::newRow("normal") << "Maximum 15" << 15 << "Maximum 15";
    QTest::newRow("configured") << "Maximum 15" << 10 << "Maximum 10";
}

void TestAnimationLibrary::limitTexts()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QTEST(AnimationSelection::limitText(text, limit), "shown");
}

// A missing file leaves the defaults: StaticFrame 3, MirrorID 126 and "Animation 126" for each of
// the four languages. Any other language has no country name.
void TestAnimationLibrary::packageSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    TAnmiConfigIniOptions options;
    options.LoadFromFile(path); // no file: the defaults
    QCOMPARE(options.settingStaticFrame, 3);
    QCOMPARE(options.settingMirrorID, 126);
    for (const QString& language : kLanguages)
        QCOMPARE(options.countryName(language), QStringLiteral("Animation 126"));
    QCOMPARE(options.countryName(QStringLiteral("Chinese")), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; from the package\n[setting]\nStaticFrame=x\nMirrorID=12\n[Country]\nFRANCAIS=Croix\n");
    file.close();
    // Loading again: StaticFrame=x is not a number and leaves 3 in place, and ENGLISH, which is
    // absent from the file, still reads "Animation 126" even though MirrorID is now 12.
    options.LoadFromFile(path);
    QCOMPARE(options.settingStaticFrame, 3); // not a number
    QCOMPARE(options.settingMirrorID, 12);
    QCOMPARE(options.CountryFRANCAIS, QStringLiteral("Croix"));
    QCOMPARE(options.CountryENGLISH, QStringLiteral("Animation 126"));

    options.settingStaticFrame = 5;
    options.CountryNEDERLANDS = QStringLiteral("Kruis");
    options.CountryITALIANO = QStringLiteral("Croce");
    QString error;
    QVERIFY2(options.SaveToFile(path, &error), qPrintable(error));
    TAnmiConfigIniOptions again;
    again.LoadFromFile(path);
    // A save followed by a load into a new object gives equal options. The saved file still begins
    // with the comment line it had before.
    QVERIFY(again == options);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("; from the package"));

    // The missing folder makes the save fail, and the error text is expected to name Config.ini.
    const QString blocked = dir.filePath(QStringLiteral("missing/folder/Config.ini"));
    QVERIFY(!options.SaveToFile(blocked, &error));
    QVERIFY2(error.contains(QStringLiteral("Config.ini")), qPrintable(error));
}

// One row per shipped language, named after the language.
void TestAnimationLibrary::shippedAnimationsAndNames_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestAnimationLibrary::shippedAnimationsAndNames()
{
    QFETCH(QString, language);
    QTemporaryDir dir;
    // The shipped vivizudu.ini is copied into a temporary home, so that setting the language does
    // not touch the share directory.
    QVERIFY(QFile::copy(QDir(kShare).filePath("vivizudu.ini"), dir.filePath("vivizudu.ini")));
    IniFile(dir.filePath("vivizudu.ini")).writeString("Language", "Language", language);
    AnimationLibrary library(dir.path());
    const TranslationFile names(QDir(kShare).filePath("language"), language);
    struct Choice
    {
        int signClass;
        bool xd;
    };
    // The three choices cover class 2, class 1 and an XD sign of class 0. Each must yield a
    // non-empty list.
    for (const Choice& choice : {Choice{2, false}, Choice{1, false}, Choice{0, true}}) {
        library.rebuild(choice.signClass, choice.xd);
        QVERIFY(!library.list().isEmpty());
        for (int i = 0; i < library.list().size(); ++i) {
            // i stays below size(), the range in which this test dereferences the result of
            // numberAt.
            const quint8 number = *library.list().numberAt(i);
            for (AnimationVariant variant : {AnimationVariant::Moving, AnimationVariant::Static}) {
                // The gif path under the temporary home is made relative, then looked up in the
                // share directory, where the shipped files are.
                const QString path = QDir(dir.path()).relativeFilePath(library.gifFileAt(i, variant));
                QVERIFY2(QFileInfo::exists(QDir(kShare).filePath(path)), qPrintable(path));
            }
            // Every animation the signs offer has a name in the shipped files.
            const QString key = AnimationLibrary::nameKey(language, i, number);
            // nameKey takes both the position and the number, since French names go by position
            // and the others by number, as in names_data.
            QVERIFY2(names.ini().contains(QStringLiteral("Translations"), key), qPrintable(key));
        }
    }
}

// QTEST_GUILESS_MAIN provides a main without a GUI application. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAnimationLibrary)
#include "TestAnimationLibrary.moc"
