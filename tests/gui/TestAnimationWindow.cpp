// The animation library window and the animation previews, driven through
// their real widgets over a home seeded with the shipped data.

#include "AnimationLibrary.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramStore.h"
#include "TLedProgram.h"
#include "Translation.h"
#include "main/Ttpform.h"
#include "program/GifPreview.h"
#include "program/TAnimationObject.h"
#include "program/TfrmAnimationFlash.h"
#include "widgets/MessageBox.h"
#include "widgets/RadioGroup.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

namespace {

// Folder of the shipped data, given at build time by CROSS_SHARE_DIR; each fixture copies it into
// a fresh home.
const QString kShare = QStringLiteral(CROSS_SHARE_DIR);

// The shipped lists for a class-2 sign: 7, 8, 1, 2, 3, 4, 5, 6, 9 ... 22.
// Rows 2 to 11 (animations 1 to 6 and 9 to 12) may play at random.
constexpr int kSeven = 0;     // "Specific"
constexpr int kEight = 1;     // "Specific"
// These are positions in the library's list; program items store position + 1 in nameint, hence
// the + 1 when adding items and the − 1 when reading them back.
constexpr int kOne = 2;       // "Classic"
constexpr int kTwo = 3;       // "Classic"
constexpr int kThirteen = 12; // "Specific"
constexpr int kFourteen = 13; // "Specific"

// Members are built in declaration order and destroyed in reverse, so the home exists before the
// library reads it, and the window, which refers to the store and library, goes before them.
struct Fixture
{
    QTemporaryDir dir;
    Home home{dir.path()};
    ProgramStore store;
    std::unique_ptr<AnimationLibrary> library;
    std::unique_ptr<TfrmAnimationFlash> window;

    explicit Fixture(const QByteArray& language = "FRANCAIS")
    {
        // The shipped data as a new home receives it, copied without the
        // per-file sync of Home::seed, which the many GIFs would make slow.
        std::error_code error;
        std::filesystem::copy(kShare.toStdString(), home.dir().toStdString(), std::filesystem::copy_options::recursive,
                              error);
        QVERIFY2(!error, error.message().c_str());
        // The language is written before the library and window are made, so both start in that
        // language.
        IniFile(home.iniPath())
            .writeString(QStringLiteral("Language"), QStringLiteral("Language"), QString::fromLatin1(language));
        library = std::make_unique<AnimationLibrary>(home.dir());
        // Builds the library for a class-2 sign, matching the list order described above.
        library->rebuild(2, false);
        window = std::make_unique<TfrmAnimationFlash>(store, *library);
    }

    // The defaults 3 and 5 are the settings okReplacesTheAnimationItems expects for an animation
    // the window adds. Text items are labelled "Texte.N" with N the current item count; animations
    // take the library name at position nameint − 1. Each item is created pending and then
    // committed.
    void addItem(ProgramKind kind, quint8 code, quint8 speed = 3, quint8 pause = 5)
    {
        TheAnimationItem item;
        item.nameint = code;
        item.inspeed = speed;
        item.stoptime = pause;
        const QString label =
            KindCode::isText(code) ? QStringLiteral("Texte.%1").arg(store.itemCount(kind)) : library->nameAt(code - 1);
        QVERIFY(store.createPending(kind, item, label));
        QVERIFY(store.commitPending(kind));
    }

    void open(ProgramKind kind)
    {
        // The kind being edited is set before the window is shown, and the window must report its
        // initialisation complete.
        store.editing = kind;
        window->show();
        QVERIFY(window->IsInitComplete);
    }

    // QVERIFY returns from the function it sits in, which must return void, so it runs inside a
    // lambda here; on a miss a failure is recorded and nullptr is returned.
    template <typename T> T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        [&] { QVERIFY2(child, name); }();
        return child;
    }

    // Searches both lists for the item whose stored TAnimationObject has this library position;
    // nullptr when no list holds it.
    QListWidgetItem* row(int index) const
    {
        for (const char* name : {"lstClassic", "lstSpecific"}) {
            QListWidget* list = find<QListWidget>(name);
            for (int r = 0; r < list->count(); ++r) {
                if (list->item(r)->data(Qt::UserRole).value<TAnimationObject>().Index == index)
                    return list->item(r);
            }
        }
        return nullptr;
    }

    // The user ticks or unticks a row.
    void tick(int index, bool on = true)
    {
        QListWidgetItem* item = row(index);
        QVERIFY(item);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    void choose(int index)
    {
        QListWidgetItem* item = row(index);
        QVERIFY(item);
        // Makes the row current in whichever list holds it; the settings and preview below follow
        // the current row.
        item->listWidget()->setCurrentItem(item);
    }

    QStringList captions(ProgramKind kind)
    {
        QStringList list;
        for (int r = 0; r < store.list(kind).rowCount(); ++r)
            list << store.list(kind).caption(r);
        return list;
    }
};

// Whether a question or message was put up since the last call.
bool boxShown()
{
    const bool shown = MessageBox::lastText() != QLatin1String("<none>");
    MessageBox::information(nullptr, QString(), QStringLiteral("<none>"));
    return shown;
}

} // namespace

class TestAnimationWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Unattended mode is switched on once for all tests; cleanup clears any queued answer so that
    // an unused one cannot reach the next test row.
    void initTestCase() { MessageBox::setUnattended(true); }
    void cleanup() { MessageBox::setNextAnswer(QMessageBox::NoButton); }

    void listsSplitByRandomPlay();
    void tickingStaysWithinTheLimit_data();
    void tickingStaysWithinTheLimit();
    void randomQuestion_data();
    void randomQuestion();
    void okReplacesTheAnimationItems_data();
    void okReplacesTheAnimationItems();
    void settingsOfTheSelectedRow();
    void playGif_data();
    void playGif();
    void staticsPlaysTheCurrentItem_data();
    void staticsPlaysTheCurrentItem();
};

void TestAnimationWindow::listsSplitByRandomPlay()
{
    Fixture f;
    f.addItem(ProgramKind::Normal, KindCode::kText);
    // One text and two animations, one per list; the text is not counted, so two rows come ticked.
    f.addItem(ProgramKind::Normal, quint8(kOne + 1));
    f.addItem(ProgramKind::Normal, quint8(kThirteen + 1));
    f.open(ProgramKind::Normal);
    QListWidget* classic = f.find<QListWidget>("lstClassic");
    QListWidget* specific = f.find<QListWidget>("lstSpecific");
    // Every library entry lands in one of the two lists.
    QCOMPARE(classic->count() + specific->count(), f.library->list().size());
    QCOMPARE(f.row(kOne)->listWidget(), classic);
    QCOMPARE(f.row(kSeven)->listWidget(), specific);
    QCOMPARE(f.row(kOne)->text(), f.library->nameAt(kOne));
    // The program's animations come ticked, in blue.
    QCOMPARE(f.row(kOne)->checkState(), Qt::Checked);
    QCOMPARE(f.row(kThirteen)->checkState(), Qt::Checked);
    QCOMPARE(f.row(kTwo)->checkState(), Qt::Unchecked);
    QCOMPARE(f.row(kOne)->foreground().color(), QColor(Qt::blue));
    QCOMPARE(f.window->GetCheckedCount(), 2);
    // Nothing can be set before a row is chosen.
    QVERIFY(!f.find<QSlider>("tbSpeed")->isEnabled());
    QVERIFY(!f.find<RadioGroup>("rgStatic")->isEnabled());
}

void TestAnimationWindow::tickingStaysWithinTheLimit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("limit");
    // The limit is read from vivizudu.ini: AniTotal for normal programs, SpeAniTotal for special
    // ones.
    QTest::newRow("normal") << int(ProgramKind::Normal) << QByteArray("AniTotal") << 3;
    QTest::newRow("special") << int(ProgramKind::Special) << QByteArray("SpeAniTotal") << 2;
}

void TestAnimationWindow::tickingStaysWithinTheLimit()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, key);
    QFETCH(int, limit);
    Fixture f;
    // Written before open, so the window picks up this limit.
    IniFile(f.home.iniPath()).writeInt(QStringLiteral("system"), QString::fromLatin1(key), limit);
    f.open(ProgramKind(kind));
    QLabel* limitText = f.find<QLabel>("lblLimitText");
    QVERIFY(limitText->text().contains(QString::number(limit)));
    QVERIFY(!limitText->text().contains(QStringLiteral("15")));
    QLabel* warning = f.find<QLabel>("lblLimitWarning");

    // Rows the sign cannot play at random: no question comes up.
    const QList<int> rows = {kSeven, kEight, kThirteen, kFourteen};
    // `rows` holds four entries, so a limit of at most 3 leaves rows.at(limit) as the one tick too
    // many; with limit 3, kSeven, kEight and kThirteen are ticked and kFourteen is refused.
    for (int i = 0; i < limit; ++i)
        f.tick(rows.at(i));
    QCOMPARE(f.window->GetCheckedCount(), limit);
    QVERIFY(f.window->IsLockList());
    QVERIFY(!warning->isVisible());

    f.tick(rows.at(limit)); // one too many: undone, with the limit text
    QCOMPARE(f.row(rows.at(limit))->checkState(), Qt::Unchecked);
    QCOMPARE(f.window->GetCheckedCount(), limit);
    QVERIFY(warning->isVisible());
    QVERIFY(warning->text().contains(QString::number(limit)));
    QCOMPARE(f.row(rows.at(0))->foreground().color(), QColor(Qt::blue));
    // At the limit, ticked rows stay blue and the rows left free turn grey.
    QCOMPARE(f.row(rows.at(limit))->foreground().color(), QColor(Qt::gray));

    f.tick(rows.at(0), false); // room again: nothing grey any more
    QVERIFY(f.window->IsCanAppend());
    // Once there is room, the grey is cleared entirely: the foreground brush is back to none.
    QVERIFY(f.row(rows.at(limit))->foreground().style() == Qt::NoBrush);
    f.tick(rows.at(limit));
    QCOMPARE(f.row(rows.at(limit))->checkState(), Qt::Checked);
    QVERIFY(!warning->isVisible());
}

void TestAnimationWindow::randomQuestion_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("before"); // the random answer when the window opens
    QTest::addColumn<int>("ticked"); // an animation of the program, or -1
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("after");
    const int normal = int(ProgramKind::Normal), special = int(ProgramKind::Special);
    // randomAnswer 0 means not yet asked; the rows show Yes leading to 1 and No to 2. Only a
    // normal program ticking a random-capable row with answer 0 is asked; an answer of 1 with no
    // random row in the program ends at 0.
    QTest::newRow("random row, yes") << normal << 0 << -1 << kOne << true << true << 1;
    QTest::newRow("random row, no") << normal << 0 << -1 << kTwo << false << true << 2;
    QTest::newRow("plain row") << normal << 0 << -1 << kSeven << true << false << 0;
    QTest::newRow("already answered") << normal << 2 << kTwo << kOne << true << false << 2;
    QTest::newRow("answer forgotten with no random row") << normal << 1 << -1 << kSeven << true << false << 0;
    QTest::newRow("special program") << special << 0 << -1 << kOne << true << false << 0;
}

void TestAnimationWindow::randomQuestion()
{
    QFETCH(int, kind);
    QFETCH(int, before);
    QFETCH(int, ticked);
    QFETCH(int, row);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    Fixture f;
    // Set before the window opens, as the value the window starts from.
    f.store.randomAnswer = before;
    if (ticked >= 0)
        f.addItem(ProgramKind(kind), quint8(ticked + 1));
    f.open(ProgramKind(kind));
    // Clears any box put up while the window opened, so only the tick below counts.
    boxShown();
    MessageBox::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    f.tick(row);
    // Taken before boxShown replaces the text with its marker.
    const QString text = MessageBox::lastText();
    QCOMPARE(boxShown(), asked);
    QTEST(f.store.randomAnswer, "after");
    if (asked) {
        // The question is built from the French language file: its RandomEnable_C1 text, a blank
        // line, further text, a blank line, then RandomEnable_C4.
        const IniFile french(f.home.file(QStringLiteral("language/FRANCAIS.ini")));
        QVERIFY(text.startsWith(french.readString("Message", "RandomEnable_C1") + "\n\n"));
        QVERIFY(text.endsWith("\n\n" + french.readString("Message", "RandomEnable_C4")));
    }
}

void TestAnimationWindow::okReplacesTheAnimationItems_data()
{
    QTest::addColumn<int>("texts");          // text items ahead of the animations
    QTest::addColumn<QList<int>>("program"); // rows of the program's animations
    QTest::addColumn<QList<int>>("ticks");   // rows the user then ticks (negative: unticks -1 - row)
    QTest::addColumn<QList<int>>("result");  // rows of the animation items after OK, in program order
    QTest::newRow("ticked in list order") << 1 << QList<int>{kOne} << QList<int>{kSeven} << QList<int>{kSeven, kOne};
    // With 42 texts, only two of three new ticks fit, since the program holds at most 44 items (42
    // + 2 = 44).
    QTest::newRow("unticked goes") << 2 << QList<int>{kOne, kThirteen} << QList<int>{-1 - kOne}
                                   << QList<int>{kThirteen};
    QTest::newRow("room for two of three")
        << 42 << QList<int>{} << QList<int>{kSeven, kEight, kThirteen} << QList<int>{kSeven, kEight};
    QTest::newRow("no change, no reordering")
        << 1 << QList<int>{kThirteen, kSeven} << QList<int>{} << QList<int>{kThirteen, kSeven};
}

void TestAnimationWindow::okReplacesTheAnimationItems()
{
    QFETCH(int, texts);
    QFETCH(QList<int>, program);
    QFETCH(QList<int>, ticks);
    QFETCH(QList<int>, result);
    Fixture f;
    // Kept animations get speed 1 and pause 9, unlike the defaults 3 and 5 of added ones, so the
    // loop below can tell them apart. They are added ahead of the texts.
    for (int row : program)
        f.addItem(ProgramKind::Normal, quint8(row + 1), 1, 9);
    for (int i = 0; i < texts; ++i)
        f.addItem(ProgramKind::Normal, KindCode::kText);
    // A pending item is dropped by OK.
    QVERIFY(f.store.createPending(ProgramKind::Normal, TheAnimationItem(), QStringLiteral("pending")));
    f.open(ProgramKind::Normal);
    for (int t : ticks)
        f.tick(t >= 0 ? t : -1 - t, t >= 0);
    QTest::mouseClick(f.find<QPushButton>("btnOk"), Qt::LeftButton);
    QVERIFY(!f.window->isVisible());

    const TheAnimationData& table = f.store.table(ProgramKind::Normal);
    const int count = f.store.itemCount(ProgramKind::Normal);
    QVERIFY(!f.store.list(ProgramKind::Normal).hasPending());
    QList<int> rows;
    for (int p = 0; p < count; ++p) {
        const TheAnimationItem& item = table.slot(p);
        // Text items are skipped; only animation items are compared against `result`.
        if (KindCode::kindOf(item.nameint) != TLedProgram::mbAnimination)
            continue;
        rows << item.nameint - 1;
        const bool kept = program.contains(item.nameint - 1);
        // A kept animation keeps its settings; a new one has the defaults.
        QCOMPARE(item.inspeed, quint8(kept ? 1 : 3));
        QCOMPARE(item.stoptime, quint8(kept ? 9 : 5));
        // Captions are the 1-based position and the name: the item at p = 1 reads "2:" followed by
        // its name.
        QCOMPARE(f.store.list(ProgramKind::Normal).caption(p),
                 QStringLiteral("%1:%2").arg(p + 1).arg(f.library->nameAt(item.nameint - 1)));
    }
    QCOMPARE(rows, result);
    QCOMPARE(count, qMin(44, texts + int(result.size())));
    // After a change, the animations come after all texts, so the last text sits at texts − 1, and
    // the current item is the program's last; without a change, the program keeps its own order
    // even where the list order differs.
    if (!ticks.isEmpty()) {
        // The animations follow the other items.
        QVERIFY(KindCode::isText(table.slot(texts - 1).nameint));
        QCOMPARE(f.store.currentItem, count - 1);
    }
}

void TestAnimationWindow::settingsOfTheSelectedRow()
{
    Fixture f;
    f.open(ProgramKind::Normal);
    GifPreview* preview = f.window->preview();
    QSlider* speed = f.find<QSlider>("tbSpeed");
    QSlider* stop = f.find<QSlider>("tbStop");
    RadioGroup* still = f.find<RadioGroup>("rgStatic");

    f.choose(kOne);
    QVERIFY(speed->isEnabled());
    // A fresh row shows speed 3, which the preview plays at 153 percent, as in playGif_data.
    QCOMPARE(speed->value(), 3);
    QCOMPARE(preview->fileName(), f.home.file(QStringLiteral("video/1.gif")));
    QCOMPARE(preview->movie()->speed(), 153);

    // The slider runs opposite to the stored value: slider 5 stores inspeed 1, and the preview's
    // 305 percent matches speed 1 in playGif_data.
    speed->setValue(5); // the fastest
    stop->setValue(1);
    QCOMPARE(f.window->selection().slot(kOne).inspeed, quint8(1));
    QCOMPARE(f.window->selection().slot(kOne).stoptime, quint8(1));
    QCOMPARE(preview->movie()->speed(), 305);

    // Button 0 stores Check_BB 1, switches the preview to the Ani_Static file and disables the
    // speed slider.
    still->button(0)->click();
    QCOMPARE(f.window->selection().slot(kOne).Check_BB, quint8(1));
    QVERIFY(!speed->isEnabled());
    QCOMPARE(preview->fileName(), f.home.file(QStringLiteral("video/Ani_Static/1.gif")));

    // A row whose GIF is missing keeps the previous picture; its settings still show.
    QVERIFY(QFile::remove(f.home.file(QStringLiteral("video/2.gif"))));
    QMovie* before = preview->movie();
    f.choose(kTwo);
    // The preview keeps both its movie object and its file when the new row's GIF cannot be
    // loaded.
    QCOMPARE(preview->movie(), before);
    QCOMPARE(preview->fileName(), f.home.file(QStringLiteral("video/Ani_Static/1.gif")));
    QVERIFY(speed->isEnabled());
    QCOMPARE(speed->value(), 3);
    QCOMPARE(still->itemIndex(), 1);
    QVERIFY(f.window->IsNeedUpdate());
}

void TestAnimationWindow::playGif_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("percent");
    // The stored speed setting against the movie's playback percent: a higher setting plays
    // slower, from 305 percent at 1 down to 70 at 7.
    QTest::newRow("1") << 1 << 305;
    QTest::newRow("2") << 2 << 203;
    QTest::newRow("3") << 3 << 153;
    QTest::newRow("5") << 5 << 101;
    QTest::newRow("7") << 7 << 70;
}

void TestAnimationWindow::playGif()
{
    QFETCH(int, speed);
    QFETCH(int, percent);
    Fixture f;
    Ttpform main;
    QLabel* image = main.findChild<QLabel*>(QStringLiteral("imgGif"));
    QVERIFY(image);
    const QString path = f.home.file(QStringLiteral("video/14.gif"));
    QVERIFY(main.PlayGif(path, speed));
    QMovie* movie = main.gifPreview()->movie();
    QCOMPARE(image->movie(), movie);
    QCOMPARE(movie->fileName(), path);
    QCOMPARE(movie->speed(), percent);
    QCOMPARE(movie->state(), QMovie::Running);
    QVERIFY(movie->frameCount() > 1);
    // Frames of the shipped 14.gif are 192 × 192.
    QCOMPARE(movie->currentImage().size(), QSize(192, 192));

    // A missing or broken file leaves the picture that plays.
    QVERIFY(!main.PlayGif(f.home.file(QStringLiteral("video/99.gif")), 1));
    QFile broken(f.home.file(QStringLiteral("video/broken.gif")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Only the GIF header and some text, so loading must fail.
    broken.write("GIF89a not really");
    broken.close();
    QVERIFY(!main.PlayGif(broken.fileName(), 1));
    // Neither failure replaces the movie, nor stops it or changes its speed.
    QCOMPARE(image->movie(), movie);
    QCOMPARE(main.gifPreview()->movie(), movie);
    QCOMPARE(movie->speed(), percent);
    QCOMPARE(movie->state(), QMovie::Running);
}

void TestAnimationWindow::staticsPlaysTheCurrentItem_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("still");
    QTest::addColumn<QString>("file"); // empty: nothing new plays
    // kFourteen has a file per language: the English and Dutch ones lie in their own folders, with
    // the still Dutch one under S, and French uses the plain video/14.gif. An unknown language or
    // a position past the list starts nothing new.
    QTest::newRow("moving") << QByteArray("FRANCAIS") << kOne << 0 << "video/1.gif";
    QTest::newRow("still") << QByteArray("FRANCAIS") << kOne << 1 << "video/Ani_Static/1.gif";
    QTest::newRow("words in English") << QByteArray("ENGLISH") << kFourteen << 0 << "video/SAnimination/English/14.gif";
    QTest::newRow("words in Dutch, still")
        << QByteArray("NEDERLANDS") << kFourteen << 1 << "video/SAnimination/Belgium/S/14.gif";
    QTest::newRow("words in French") << QByteArray("FRANCAIS") << kFourteen << 0 << "video/14.gif";
    QTest::newRow("words, no such language") << QByteArray("Chinese") << kFourteen << 0 << "";
    QTest::newRow("past the list") << QByteArray("FRANCAIS") << 150 << 0 << "";
}

void TestAnimationWindow::staticsPlaysTheCurrentItem()
{
    QFETCH(QByteArray, language);
    QFETCH(int, row);
    QFETCH(int, still);
    QFETCH(QString, file);
    Fixture f(language);
    Ttpform main;
    // Gives the main window the store and library that statics looks up.
    main.attachAnimations(f.store, *f.library);
    TheAnimationItem item;
    item.nameint = quint8(row + 1);
    item.inspeed = 2;
    item.Check_BB = quint8(still);
    QVERIFY(f.store.createPending(ProgramKind::Normal, item, QStringLiteral("x")));
    // The pending item just created, at position 0, is made current.
    f.store.currentItem = 0;
    const QString earlier = f.home.file(QStringLiteral("video/3.gif"));
    // Plays at setting 5, i.e. 101 percent. A new file started by statics runs at the item's
    // setting 2, i.e. 203 percent, so the speed shows whether anything new played.
    QVERIFY(main.PlayGif(earlier, 5));

    main.statics(item.nameint, still);
    const QMovie* movie = main.gifPreview()->movie();
    QCOMPARE(movie->fileName(), file.isEmpty() ? earlier : f.home.file(file));
    QCOMPARE(movie->speed(), file.isEmpty() ? 101 : 203);
}

QTEST_MAIN(TestAnimationWindow)
#include "TestAnimationWindow.moc"
