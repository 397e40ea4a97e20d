// Program files: what a save puts in the table, what an open takes back into
// the editor and vivizudu.ini, and the files that must change nothing.

#include "BitmapFile.h"
#include "IniFile.h"
#include "LedImage.h"
#include "LedView.h"
#include "PreviewRecorder.h"
#include "ProgramFile.h"
#include "ProgramFolders.h"
#include "ProgramStore.h"
#include "RecentProgramFiles.h"
#include "RenderFamily.h"
#include "SignPreview.h"
#include "SpecialPeriods.h"
#include "SqliteConnection.h"
#include "TLedProgram.h"
#include "TextBitmapName.h"
#include "WorkingHours.h"

#include "support/ProcessText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// The twelve family suffixes in the order of the columns Picture1 to Picture12: family f goes with
// column Picture<f+1>, as writtenValues checks.
const char* const kFamilies[] = {"XA0", "XA1", "XB0", "XB1", "XC1", "XC2", "XC3", "XC4", "XA5", "XD0", "XE0", "XA7"};

// An empty array for a file that is missing or cannot be opened, so a comparison with it fails
// instead of throwing.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY here returns from this helper only; the failure is recorded, but the calling test goes
// on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The 4-bit BMP bytes of a one-colour image; the width and height set the file's size, which is
// how the families are told apart.
QByteArray bitmapBytes(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return BitmapFile::encode4Bit(image);
}

// An item with the effects, speeds and pause shared by every test program: entry and exit effect
// 3, entry speed 3, pause 5, exit speed 5.
TheAnimationItem item(quint8 kind, const QString& text, const QString& dirstr = {})
{
    TheAnimationItem it;
    it.nameint = kind;
    it.datastring = text;
    it.dirstr = dirstr;
    it.inmodeint = 3;
    it.outmodeint = 3;
    it.inspeed = 3;
    it.stoptime = 5;
    it.outspeed = 5;
    it.XBXCarray = 2;
    return it;
}

// Each item is created and committed at the end of the list with its text as caption, then its
// check box is set; the save writes the caption as "<position + 1>:<caption>", for example
// "1:Bonjour".
void add(ProgramStore& store, ProgramKind kind, const TheAnimationItem& it, bool checked = true)
{
    QVERIFY(store.createPending(kind, it, it.datastring));
    QVERIFY(store.commitPending(kind));
    store.list(kind).setChecked(store.itemCount(kind) - 1, checked);
}

// One kind of each, with the values the file has special rules for.
void fillNormal(ProgramStore& store, const QString& home)
{
    // Bitmap file Texte.0_0.bmp, whose name carries the bitmap number 0.
    TheAnimationItem text = item(KindCode::kText, QStringLiteral("Bonjour"), home + "/Texte.0_0.bmp");
    text.fontsize = 12;
    text.fontbold = 17; // bold and inverted
    text.fontItalic = 1;
    text.fontunderline = 1;
    text.showlab = 1;
    add(store, ProgramKind::Normal, text);

    TheAnimationItem animation = item(5, QStringLiteral("Animination 5"));
    animation.Check_BB = 1;
    animation.XBXCarray = 1;
    // Unchecked and static: the row is written with time "1" and inspeed 131.
    add(store, ProgramKind::Normal, animation, false);

    TheAnimationItem date = item(KindCode::kDate, QStringLiteral("Date"));
    date.fontsize = 9;
    date.showlab = 0x21;
    add(store, ProgramKind::Normal, date);

    TheAnimationItem clock = item(KindCode::kClock, QStringLiteral("Heure"));
    clock.fontsize = 16;
    add(store, ProgramKind::Normal, clock);

    TheAnimationItem temperature = item(KindCode::kTemperature, QStringLiteral("Temperature"));
    temperature.fontsize = 12;
    add(store, ProgramKind::Normal, temperature);

    // Text of a single blank, written as "NULL"; its bitmap name Text2.5_1.bmp carries the number
    // 1.
    TheAnimationItem text2 = item(KindCode::kText2, QStringLiteral(" "), home + "/Text2.5_1.bmp");
    text2.Font5x7 = 1;
    text2.fontsize = 8;
    add(store, ProgramKind::Normal, text2);

    // Empty text whose bitmap name carries the number 2, the highest of the program; the empty
    // text is written as "Texte".
    add(store, ProgramKind::Normal, item(KindCode::kText, QString(), home + "/Texte.6_2.bmp"));

    // Bytes 1 to 14, which the save writes as 28 hex digits, "0102030405060708090A0B0C0D0E".
    QByteArray coded;
    for (char b = 1; b <= 14; ++b)
        coded.append(b);
    // A date window on position 2 only; every other position keeps flag 0, 28 zeros and "NO" for
    // both dates.
    store.dateWindows().setFlag(2, 1);
    store.dateWindows().setDateTime(2, coded);
    store.dateWindows().setShownDates(2, QStringLiteral("01/03/2024"), QStringLiteral("05/03/2024"));
    store.dateWindows().Ctimeflag = 0;
}

void fillSpecial(ProgramStore& store, const QString& home)
{
    // Bitmap number 7, from the name Texte_0_7.bmp.
    TheAnimationItem text = item(KindCode::kText, QStringLiteral("Garde"), home + "/Texte_0_7.bmp");
    text.fontsize = 17;
    add(store, ProgramKind::Special, text);
    TheAnimationItem animation = item(12, QStringLiteral("Animination 12"));
    animation.Check_BB = 1;
    animation.inspeed = 7;
    add(store, ProgramKind::Special, animation);
    add(store, ProgramKind::Special, item(KindCode::kClock, QStringLiteral("Heure")));
}

// Every rendered family of a text item, each a different size so that a
// mix-up of columns shows.
void renderBitmaps(const QString& baseFile)
{
    // Family f is f + 2 pixels wide, 2 to 13, so every family file has a different size.
    for (int f = 0; f < 12; ++f)
        writeBytes(RenderFamily::bitmapPath(baseFile, QLatin1String(kFamilies[f])),
                   bitmapBytes(f + 2, 16, qRgb(255, 0, 0)));
}

// The whole state of one program kind in the editor, compared before and after a refused open to
// prove nothing changed.
struct Snapshot
{
    QStringList captions;
    QList<bool> checked;
    QList<TheAnimationItem> items;
    QList<QByteArray> windows;

    static Snapshot of(const ProgramStore& store, ProgramKind kind)
    {
        Snapshot s;
        for (int p = 0; p < store.itemCount(kind); ++p) {
            s.captions.append(store.list(kind).caption(p));
            s.checked.append(store.list(kind).isChecked(p));
            s.items.append(store.table(kind).slot(p));
            // The date-window bytes and the start date joined into one value per position.
            s.windows.append(store.dateWindows().Tanswer(p) + store.dateWindows().dates(p).toUtf8());
        }
        return s;
    }
    bool operator==(const Snapshot& o) const
    {
        return captions == o.captions && checked == o.checked && items == o.items && windows == o.windows;
    }
};

// A table opened by hand, as another program would read the file.
class Table
{
public:
    // The connection name is built from the object's address, so two live tables never share a
    // connection.
    explicit Table(const QString& path)
        : m_name(QStringLiteral("test.%1").arg(quintptr(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Qt can drop a connection cleanly only once no query or database copy still uses it, so the
    // tests keep each Table in a block of its own that ends before ProgramFile opens the file.
    ~Table() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

    bool exec(const QString& sql)
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }
    // Every row in table order, each a column-name-to-value map.
    QList<QVariantMap> rows(const QString& table)
    {
        QList<QVariantMap> result;
        QSqlQuery q(db());
        // Ordered by rowid, which is insertion order; in a saved file that is descending
        // positions.
        q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (q.next()) {
            QVariantMap row;
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
            result.append(row);
        }
        return result;
    }

private:
    QString m_name;
};

// The column list of a program table, used in handWrittenFile to build a file by hand under
// another table name.
const char kSchema[] =
    "(\"index\" VARCHAR(2) NOT NULL, caption VARCHAR(50) NOT NULL, text VARCHAR(200) NOT NULL, "
    "dirtext VARCHAR(200) NOT NULL, inmode INTEGER NOT NULL, outmode INTEGER NOT NULL, inspeed INTEGER NOT NULL, "
    "stoptime INTEGER NOT NULL, outspeed INTEGER NOT NULL, time VARCHAR(1) NOT NULL, name VARCHAR(4) NOT NULL, "
    "showlab INTEGER NOT NULL, fontsize INTEGER NOT NULL, fontbold INTEGER NOT NULL, fontitalic INTEGER NOT NULL, "
    "fontunderline INTEGER NOT NULL, Font5x7 INTEGER NOT NULL, Picture1 BLOB NOT NULL, Picture2 BLOB NOT NULL, "
    "Picture3 BLOB NOT NULL, Picture4 BLOB NOT NULL, Picture5 BLOB NOT NULL, Picture6 BLOB NOT NULL, "
    "Picture7 BLOB NOT NULL, Picture8 BLOB NOT NULL, Picture9 BLOB NOT NULL, Picture10 BLOB NOT NULL, "
    "Picture11 BLOB NOT NULL, Picture12 BLOB NOT NULL, TimeSect VARCHAR(200) NOT NULL, Bright INTEGER NOT NULL, "
    "flag INTEGER NOT NULL, date_time VARCHAR(200) NOT NULL, dates VARCHAR(200) NOT NULL, "
    "datee VARCHAR(200) NOT NULL, Ctimeflag INTEGER NOT NULL, isyesorno BOOLEAN NOT NULL, XB_XCID INTEGER NOT NULL)";

} // namespace

class TestProgramFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tableLayout();
    void writtenValues();
    void aMovingCounterChangesNoStoredValue();
    void roundTrip_data();
    void roundTrip();
    void handWrittenFile();
    void refusedFiles_data();
    void refusedFiles();
    void failedSaveKeepsThePreviousFile_data();
    void failedSaveKeepsThePreviousFile();
    void saveReplacesTheProgram();
    void historyCopies();
    void folders();
    void programInfo();
    void previewCommand();
    void hostileBitmapNames_data();
    void hostileBitmapNames();
    void nothingBesideTheFileIsRead_data();
    void nothingBesideTheFileIsRead();
    void recentFiles();

private:
    QString home() const { return m_home->path(); }
    QString ini() const { return m_home->filePath(QStringLiteral("vivizudu.ini")); }
    ProgramFileContext context() const
    {
        ProgramFileContext c;
        c.home = home();
        return c;
    }
    // A normal program of every kind saved as Data1/XC/prog.db with
    // brightness manual 3 and the bitmap counter 300.
    QString saveNormal(QString* snapshot = nullptr);

    std::unique_ptr<QTemporaryDir> m_home;
};

void TestProgramFile::init()
{
    // A new home for each test function and each data row, so files, ini keys and bitmaps never
    // carry over.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

void TestProgramFile::cleanup()
{
    m_home.reset();
}

QString TestProgramFile::saveNormal(QString* snapshot)
{
    ProgramStore store;
    fillNormal(store, home());
    renderBitmaps(home() + "/Texte.0_0.bmp");
    // Automatic 2 and level 3, which come out as 35 in the Bright column of every row.
    IniFile(ini()).writeStrings(QStringLiteral("bright"), {{"brightauto", "2"}, {"bright", "3"}});
    WorkingHours hours;
    hours.setField(1, QStringLiteral("08"));
    hours.setNonStop(3, true);
    ProgramFileContext c = context();
    // Far above the bitmap numbers 0 to 2 in the program's file names, so writtenValues can tell
    // the counter from the numbers that are stored.
    store.bitmapCounter = 300;
    c.hoursSnapshot = hours.snapshot();
    c.signChoice = true;
    if (snapshot)
        *snapshot = c.hoursSnapshot;
    // Normal program with sign index 2, which the folders test shows is Data1/XC below the home.
    const QString path = ProgramFolders::ensure(home(), ProgramKind::Normal, 2) + "/prog.db";
    QString error;
    if (!ProgramFile::save(path, store, ProgramKind::Normal, c, &error))
        qWarning() << error;
    return path;
}

void TestProgramFile::tableLayout()
{
    const QString path = saveNormal();
    Table table(path);
    QSqlQuery q(table.db());
    // The file holds exactly one table, named "prog".
    QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("prog"));
    QVERIFY(!q.next());

    // The format: names, order, declared types and lengths, all required.
    const QStringList expected = {
        "index VARCHAR(2)",       "caption VARCHAR(50)",   "text VARCHAR(200)",  "dirtext VARCHAR(200)",
        "inmode INTEGER",         "outmode INTEGER",       "inspeed INTEGER",    "stoptime INTEGER",
        "outspeed INTEGER",       "time VARCHAR(1)",       "name VARCHAR(4)",    "showlab INTEGER",
        "fontsize INTEGER",       "fontbold INTEGER",      "fontitalic INTEGER", "fontunderline INTEGER",
        "Font5x7 INTEGER",        "Picture1 BLOB",         "Picture2 BLOB",      "Picture3 BLOB",
        "Picture4 BLOB",          "Picture5 BLOB",         "Picture6 BLOB",      "Picture7 BLOB",
        "Picture8 BLOB",          "Picture9 BLOB",         "Picture10 BLOB",     "Picture11 BLOB",
        "Picture12 BLOB",         "TimeSect VARCHAR(200)", "Bright INTEGER",     "flag INTEGER",
        "date_time VARCHAR(200)", "dates VARCHAR(200)",    "datee VARCHAR(200)", "Ctimeflag INTEGER",
        "isyesorno BOOLEAN",      "XB_XCID INTEGER"};
    QStringList columns;
    QVERIFY(q.exec("SELECT name, type, \"notnull\" FROM pragma_table_info('prog') ORDER BY cid"));
    while (q.next()) {
        columns.append(q.value(0).toString() + ' ' + q.value(1).toString());
        QCOMPARE(q.value(2).toInt(), 1);
    }
    QCOMPARE(columns, expected);

    // Descending positions in table order: the first row is the last item.
    QStringList indexes;
    for (const QVariantMap& row : table.rows("prog"))
        indexes.append(row.value("index").toString());
    // Seven items give the indexes 6 down to 0 in row order.
    QCOMPARE(indexes, QStringList({"6", "5", "4", "3", "2", "1", "0"}));
}

void TestProgramFile::aMovingCounterChangesNoStoredValue()
{
    // The same program saved before and after another text item was made
    // (the counter moved on): every stored value the same.
    ProgramStore store;
    fillNormal(store, home());
    ProgramFileContext c = context();
    QString error;
    // Counters 2 and 3, both above the highest bitmap number 2 in the program's names, so no
    // item's file name has to change between the saves.
    store.bitmapCounter = 2;
    QVERIFY2(ProgramFile::save(home() + "/first.db", store, ProgramKind::Normal, c, &error), qPrintable(error));
    store.bitmapCounter = 3;
    QVERIFY2(ProgramFile::save(home() + "/second.db", store, ProgramKind::Normal, c, &error), qPrintable(error));
    const auto first = ProgramFile::read(home() + "/first.db", &error);
    const auto second = ProgramFile::read(home() + "/second.db", &error);
    QVERIFY2(first && second, qPrintable(error));
    QCOMPARE(first->size(), second->size());
    // All column values of each row must match.
    for (int r = 0; r < first->size(); ++r)
        QCOMPARE(first->at(r).values(), second->at(r).values());
}

void TestProgramFile::writtenValues()
{
    // A real 1x1 bitmap with a marker after it, so the columns that take the home's 1.bmp are
    // recognised by their bytes.
    const QByteArray placeholder = bitmapBytes(1, 1, qRgb(0, 0, 0)) + "placeholder";
    writeBytes(m_home->filePath("1.bmp"), placeholder);
    QString snapshot;
    const QString path = saveNormal(&snapshot);
    Table table(path);
    const QList<QVariantMap> rows = table.rows("prog");
    QCOMPARE(rows.size(), 7);
    // Rows run in descending positions, so position p is row 6 - p.
    auto at = [&](int position) { return rows.at(6 - position); };

    for (const QVariantMap& row : rows) {
        // 35 = 2 * 16 + 3: the automatic value from the ini times 16, plus the level.
        QCOMPARE(row.value("Bright").toInt(), 2 * 16 + 3);
        QCOMPARE(row.value("TimeSect").toString(), snapshot);
        QCOMPARE(row.value("Ctimeflag").toInt(), 0);
        QCOMPARE(row.value("isyesorno").toInt(), 1);
        // 28 hex digits, the 14 date-window bytes, on every row, with or without a window.
        QCOMPARE(row.value("date_time").toString().size(), 28);
    }
    QCOMPARE(at(0).value("caption").toString(), QStringLiteral("1:Bonjour"));
    QCOMPARE(at(0).value("text").toString(), QStringLiteral("Bonjour"));
    QCOMPARE(at(0).value("dirtext").toString(), home() + "/Texte.0_0.bmp");
    // The name column holds the kind code as text; for a text item it is "241".
    QCOMPARE(at(0).value("name").toString(), QStringLiteral("241"));
    QCOMPARE(at(0).value("fontbold").toInt(), 17);
    // Text items keep the number their bitmap was made with in outmode, not
    // the counter, which moves on with every new text item.
    QCOMPARE(at(0).value("outmode").toInt(), 0);
    QCOMPARE(at(5).value("outmode").toInt(), 1);
    QCOMPARE(at(1).value("outmode").toInt(), 3);
    for (int f = 0; f < 12; ++f) {
        const QString column = QStringLiteral("Picture%1").arg(f + 1);
        QCOMPARE(at(0).value(column).toByteArray(),
                 fileBytes(RenderFamily::bitmapPath(home() + "/Texte.0_0.bmp", QLatin1String(kFamilies[f]))));
        // Missing bitmaps and items without bitmaps take "1.bmp".
        QCOMPARE(at(5).value(column).toByteArray(), placeholder);
        QCOMPARE(at(1).value(column).toByteArray(), placeholder);
    }

    // 131 = 128 + 3: the static flag adds 128 to the entry speed 3.
    QCOMPARE(at(1).value("inspeed").toInt(), 131); // static
    QCOMPARE(at(0).value("inspeed").toInt(), 3);
    QCOMPARE(at(1).value("time").toString(), QStringLiteral("1")); // unchecked
    QCOMPARE(at(0).value("time").toString(), QStringLiteral("0"));
    // An animation has no bitmap path, so dirtext holds its text.
    QCOMPARE(at(1).value("dirtext").toString(), QStringLiteral("Animination 5"));
    QCOMPARE(at(1).value("XB_XCID").toInt(), 1);

    QCOMPARE(at(2).value("flag").toInt(), 1);
    QCOMPARE(at(2).value("date_time").toString(), QStringLiteral("0102030405060708090A0B0C0D0E"));
    QCOMPARE(at(2).value("dates").toString(), QStringLiteral("01/03/2024"));
    QCOMPARE(at(2).value("datee").toString(), QStringLiteral("05/03/2024"));
    // Position 3 has no window: 28 zeros and "NO" for both dates.
    QCOMPARE(at(3).value("date_time").toString(), QString(28, '0'));
    QCOMPARE(at(3).value("dates").toString(), QStringLiteral("NO"));
    QCOMPARE(at(3).value("datee").toString(), QStringLiteral("NO"));

    QCOMPARE(at(5).value("text").toString(), QStringLiteral("NULL"));  // a single blank
    QCOMPARE(at(6).value("text").toString(), QStringLiteral("Texte")); // empty
}

void TestProgramFile::roundTrip_data()
{
    QTest::addColumn<bool>("special");
    QTest::newRow("normal") << false;
    QTest::newRow("special") << true;
}

void TestProgramFile::roundTrip()
{
    QFETCH(bool, special);
    const ProgramKind kind = special ? ProgramKind::Special : ProgramKind::Normal;
    // Written on one computer, opened on another: the bitmap files come back
    // in the second home.
    QTemporaryDir otherHome;
    // The program is saved in this other home and opened into home(), so every path has to be
    // moved from one to the other.
    const QString from = otherHome.path();

    ProgramStore original;
    special ? fillSpecial(original, from) : fillNormal(original, from);
    const QString base = special ? "/Texte_0_7.bmp" : "/Texte.0_0.bmp";
    renderBitmaps(from + base);
    IniFile(from + "/vivizudu.ini")
        .writeStrings("bright", {{"brightauto", "2"}, {"bright", "3"}, {"Sbrightauto", "2"}, {"Sbright", "1"}});
    WorkingHours hours;
    hours.setField(5, QStringLiteral("07"));
    hours.switchOffEnabled = true;
    SpecialPeriods periods(QDate(2099, 1, 1));
    periods.pickDate(2, QDate(2099, 1, 3));
    periods.setRowDisabled(3, true);
    ProgramFileContext saving;
    saving.home = from;
    original.bitmapCounter = 41;
    // A normal program keeps a snapshot of the working hours, a special one a snapshot of the
    // special periods.
    saving.hoursSnapshot = special ? periods.snapshot() : hours.snapshot();
    saving.signChoice = true;
    saving.signClass = 1;
    const QString path = from + "/program.db";
    QString error;
    QVERIFY2(ProgramFile::save(path, original, kind, saving, &error), qPrintable(error));

    ProgramStore store;
    ProgramFileContext opening = context();
    QVERIFY2(ProgramFile::open(path, store, kind, opening, &error), qPrintable(error));

    QCOMPARE(store.itemCount(kind), original.itemCount(kind));
    // The highest bitmap number of the file: the next text item's files are new.
    QCOMPARE(store.bitmapCounter, special ? 7 : 2);
    QCOMPARE(opening.hoursSnapshot, saving.hoursSnapshot);
    QVERIFY(opening.signChoice);
    QCOMPARE(store.dateWindows().Ctimeflag, original.dateWindows().Ctimeflag);
    for (int p = 0; p < store.itemCount(kind); ++p) {
        TheAnimationItem expected = original.table(kind).slot(p);
        const TheAnimationItem& got = store.table(kind).slot(p);
        // What the file does not keep as it was: the folder of the bitmap
        // file, the font code, a text item's bitmap number, the empty text.
        expected.dirstr = home() + '/' +
                          ProgramFolders::fileNamePart(
                              expected.dirstr.isEmpty()
                                  ? (expected.datastring.isEmpty() ? QStringLiteral("Texte") : expected.datastring)
                                  : expected.dirstr);
        // The font code is derived on opening and is checked on its own below.
        expected.showlab_1 = got.showlab_1;
        if (KindCode::isText(expected.nameint)) {
            // For text items the exit effect is the number from the bitmap name; a name without
            // one gives -1, which becomes 255 in a quint8.
            expected.outmodeint = quint8(TextBitmapName::counterOf(QFileInfo(expected.dirstr).fileName()).value_or(-1));
            if (expected.datastring.isEmpty())
                expected.datastring = QStringLiteral("Texte");
        }
        // Special items come back with XBXCarray 1, whatever was saved.
        if (special)
            expected.XBXCarray = 1;
        QCOMPARE(got, expected);
        QCOMPARE(store.list(kind).caption(p), original.list(kind).caption(p));
        QCOMPARE(store.list(kind).isChecked(p), original.list(kind).isChecked(p));
        QCOMPARE(store.dateWindows().Tanswer(p), original.dateWindows().Tanswer(p));
        QCOMPARE(store.dateWindows().dates(p), original.dateWindows().dates(p));
        QCOMPARE(store.dateWindows().datee(p), original.dateWindows().datee(p));
    }
    // The font codes follow the size codes.
    const TheAnimationData& t = store.table(kind);
    if (special) {
        QCOMPARE(t.slot(0).showlab_1, quint8(160)); // text, outline
        QCOMPARE(t.slot(1).inspeed, quint8(7));
        QCOMPARE(t.slot(1).Check_BB, quint8(1));
    } else {
        QCOMPARE(t.slot(0).showlab_1, quint8(128)); // text, medium
        QCOMPARE(t.slot(2).showlab_1, quint8(32));  // date, small
        QCOMPARE(t.slot(3).showlab_1, quint8(64));  // clock, large
        QCOMPARE(t.slot(5).showlab_1, quint8(80));  // text2, no size
        QCOMPARE(t.slot(1).showlab_1, quint8(0));   // animation
    }

    // The rendered bitmaps come back beside the re-rooted base file; the
    // base file itself and missing families are the black placeholder.
    const QString rooted = home() + base;
    // Each rendered family is written back beside the base file under the new home with the same
    // bytes the file carried.
    for (const char* family : kFamilies)
        QCOMPARE(fileBytes(RenderFamily::bitmapPath(rooted, QLatin1String(family))),
                 fileBytes(RenderFamily::bitmapPath(from + base, QLatin1String(family))));
    // The base file itself comes back as a 1x1 black image, and so does any family that was never
    // rendered, such as Text2's XC3.
    const QImage placeholder = BitmapFile::read(rooted, nullptr);
    QCOMPARE(placeholder.size(), QSize(1, 1));
    QCOMPARE(placeholder.pixel(0, 0), qRgb(0, 0, 0));
    if (!special)
        QCOMPARE(BitmapFile::read(home() + "/Text2.5_1_XC3.bmp", nullptr).size(), QSize(1, 1));

    // The brightness and the hours go to the keys of this program.
    IniFile target(ini());
    if (special) {
        QCOMPARE(target.readString("bright", "Sbrightauto"), QStringLiteral("2"));
        QCOMPARE(target.readString("bright", "Sbright"), QStringLiteral("1"));
        QVERIFY(!target.contains("bright", "brightauto"));
        QCOMPARE(SpecialPeriods::load(target, QDate(2098, 1, 1)).snapshot(), periods.snapshot());
    } else {
        QCOMPARE(target.readString("bright", "brightauto"), QStringLiteral("2"));
        QCOMPARE(target.readString("bright", "bright"), QStringLiteral("3"));
        QVERIFY(!target.contains("bright", "Sbright"));
        QCOMPARE(WorkingHours::load(target), hours);
    }
}

void TestProgramFile::handWrittenFile()
{
    // A file from an existing installation: written on Windows, automatic
    // brightness, no hours snapshot, Booleans as words.
    const QString path = m_home->filePath("hand.db");
    {
        Table table(path);
        QVERIFY(table.exec(QStringLiteral("CREATE TABLE hand ") + kSchema));
        QSqlQuery q(table.db());
        const QByteArray picture = bitmapBytes(3, 2, qRgb(255, 0, 0));
        // 38 placeholders: 17 values before the pictures, 12 pictures and 9 values after them.
        QVERIFY(q.prepare("INSERT INTO hand VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        auto insert = [&](const QVariantList& head, const QVariantList& tail) {
            for (const QVariant& v : head)
                q.addBindValue(v);
            for (int f = 0; f < 12; ++f)
                q.addBindValue(picture);
            for (const QVariant& v : tail)
                q.addBindValue(v);
            return q.exec();
        };
        // Position 1: text stored as "NULL", a Windows path with bitmap number 9, inspeed 133 =
        // 128 + 5, time "0" for checked, Bright 18, date_time zeros, no dates and "false" for
        // isyesorno.
        QVERIFY(insert({"1", "2:Texte.1", "NULL", "C:\\Program Files\\Cross\\Texte.1_9.bmp", 4, 9, 133, 7, 5, "0",
                        "241", 1, 16, 0, 0, 0, 0},
                       {"", 18, 0, QString(28, '0'), "NO", "NO", 1, "false", 2}));
        // Position 0: an animation, time "1" for unchecked, flag 1 with lowercase hex date bytes,
        // short dates and "True".
        QVERIFY(insert(
            {"0", "1:Animination 3", "Animination 3", "Animination 3", 1, 1, 2, 3, 5, "1", "3", 0, 0, 0, 0, 0, 0},
            {"", 18, 1, "0102030405060708090a0b0c0d0e", "1/3/24", "5/3/24", 0, "True", 2}));
    }
    ProgramStore store;
    ProgramFileContext c = context();
    QString error;
    QVERIFY2(ProgramFile::open(path, store, ProgramKind::Normal, c, &error), qPrintable(error));

    QCOMPARE(store.itemCount(ProgramKind::Normal), 2);
    const TheAnimationItem& text = store.table(ProgramKind::Normal).slot(1);
    // "NULL" comes back as a single blank, as writtenValues shows it is written.
    QCOMPARE(text.datastring, QStringLiteral(" "));
    // Only the file name of the Windows path is kept, put under this home; its number 9 becomes
    // the counter below.
    QCOMPARE(text.dirstr, home() + "/Texte.1_9.bmp");
    // 133 splits into entry speed 5 and the static flag.
    QCOMPARE(text.inspeed, quint8(5));
    QCOMPARE(text.Check_BB, quint8(1));
    QCOMPARE(text.showlab_1, quint8(144));
    QCOMPARE(store.list(ProgramKind::Normal).caption(1), QStringLiteral("2:Texte.1"));
    QVERIFY(store.list(ProgramKind::Normal).isChecked(1));
    QVERIFY(!store.list(ProgramKind::Normal).isChecked(0));
    QCOMPARE(store.bitmapCounter, 9);
    QCOMPARE(BitmapFile::read(home() + "/Texte.1_9_XD0.bmp", nullptr).size(), QSize(3, 2));
    // The window of position 0: the flag byte 1 followed by the 14 bytes read from lowercase hex.
    QCOMPARE(store.dateWindows().Tanswer(0), QByteArray::fromHex("010102030405060708090a0b0c0d0e"));
    // "NO" in the file comes back as no date.
    QCOMPARE(store.dateWindows().dates(1), QString());
    QCOMPARE(store.dateWindows().Ctimeflag, quint8(0));
    QVERIFY(c.signChoice);

    // Automatic brightness still brings its level back; an empty TimeSect
    // is no snapshot and writes no hours.
    IniFile target(ini());
    // 18 = 1 * 16 + 2: automatic 1, level 2.
    QCOMPARE(target.readString("bright", "brightauto"), QStringLiteral("1"));
    QCOMPARE(target.readString("bright", "bright"), QStringLiteral("2"));
    QVERIFY(target.entries("time").isEmpty());
}

void TestProgramFile::refusedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("text file") << "text"
                               << "not an SQLite database";
    QTest::newRow("empty file") << "empty"
                                << "not an SQLite database";
    // A file whose only table lacks the expected columns, so the first column looked for is
    // missing.
    QTest::newRow("another table") << "other table"
                                   << "no column \"index\"";
    // Any error contains the empty message, so only the path in the error is checked for a
    // half-copied file.
    QTest::newRow("truncated") << "truncated"
                               << "";
    QTest::newRow("missing column") << "missing column"
                                    << "no column \"Bright\"";
    QTest::newRow("unknown kind") << "bad kind"
                                  << "kind code";
    QTest::newRow("gap in positions") << "gap"
                                      << "position";
    QTest::newRow("too many items") << "too many"
                                    << "more than the 6";
    // Bounds checked before a row is read.
    QTest::newRow("more rows than slots") << "46 rows"
                                          << "46 items, more than the 45";
    QTest::newRow("oversized picture") << "big picture"
                                       << "the column \"Picture3\" holds 1048577 bytes";
    QTest::newRow("overlong caption") << "long caption"
                                      << "the column \"caption\" holds 1001 characters";
    QTest::newRow("picture that is no bitmap") << "no bitmap"
                                               << "item 1: the picture for XA1 cannot be read";
}

void TestProgramFile::refusedFiles()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    // A good file saved first: every damage except "text" and "empty" starts from it.
    const QString good = saveNormal();
    const QString path = m_home->filePath("bad.db");
    ProgramKind kind = ProgramKind::Normal;
    if (damage == "text") {
        writeBytes(path, "[bright]\nbright=1\n");
    } else if (damage == "empty") {
        writeBytes(path, QByteArray());
    } else if (damage == "truncated") {
        const QByteArray bytes = fileBytes(good);
        writeBytes(path, bytes.left(bytes.size() / 2));
    } else if (damage == "too many") {
        QVERIFY(QFile::copy(good, path));
        kind = ProgramKind::Special;
    } else {
        QVERIFY(QFile::copy(good, path));
        Table table(path);
        if (damage == "other table") {
            QVERIFY(table.exec("CREATE TABLE settings (key TEXT, value TEXT)"));
            QVERIFY(table.exec("DROP TABLE prog"));
        } else if (damage == "missing column") {
            QVERIFY(table.exec("ALTER TABLE prog DROP COLUMN Bright"));
        } else if (damage == "bad kind") {
            // Position 3 gets the kind code 242, which must be refused.
            QVERIFY(table.exec("UPDATE prog SET name = '242' WHERE \"index\" = '3'"));
        } else if (damage == "gap") {
            // Removing position 4 leaves 0 to 3, 5 and 6.
            QVERIFY(table.exec("DELETE FROM prog WHERE \"index\" = '4'"));
        } else if (damage == "46 rows") {
            // 7 rows plus 39 copies of position 0 make 46, one more than the 45 in the message.
            for (int copy = 0; copy < 39; ++copy)
                QVERIFY(table.exec("INSERT INTO prog SELECT * FROM prog WHERE \"index\" = '0' LIMIT 1"));
        } else if (damage == "big picture") {
            // 1048577 bytes, one more than 1 MiB, in Picture3 of position 2.
            QVERIFY(table.exec("UPDATE prog SET Picture3 = zeroblob(1048577) WHERE \"index\" = '2'"));
        } else if (damage == "no bitmap") {
            // Picture2 goes with family XA1, and position 0 is item 1 in the message.
            QVERIFY(table.exec("UPDATE prog SET Picture2 = X'424D00000000' WHERE \"index\" = '0'"));
        } else if (damage == "long caption") {
            QVERIFY(table.exec(QStringLiteral("UPDATE prog SET caption = '%1' WHERE \"index\" = '2'")
                                   .arg(QString(1001, QLatin1Char('x')))));
        }
    }

    ProgramStore store;
    fillSpecial(store, home());
    // Both kinds are filled, so an open that writes into the store at all, or into the wrong kind,
    // changes the snapshot.
    fillNormal(store, home());
    const Snapshot before = Snapshot::of(store, kind);
    const QByteArray iniBefore = fileBytes(ini());
    const QStringList filesBefore = QDir(home()).entryList(QDir::Files);
    ProgramFileContext c = context();
    // A counter that a refused open must not touch.
    store.bitmapCounter = 77;
    QString error;
    QVERIFY(!ProgramFile::open(path, store, kind, c, &error));
    // The message names the file in native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(Snapshot::of(store, kind) == before);
    QCOMPARE(fileBytes(ini()), iniBefore);
    // No bitmap file may have been written into the home.
    QCOMPARE(QDir(home()).entryList(QDir::Files), filesBefore);
    QCOMPARE(store.bitmapCounter, 77);
}

void TestProgramFile::failedSaveKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("disk full") << "full";
}

void TestProgramFile::failedSaveKeepsThePreviousFile()
{
    QFETCH(QString, failure);
    // The file a failed save must leave as it was, with its bytes kept to compare.
    const QString previous = saveNormal();
    const QString folder = QFileInfo(previous).absolutePath();
    QString path = previous;
    const QByteArray before = fileBytes(previous);
    ProgramStore store;
    // A different program, the special one, so any part of it written over the previous file would
    // show in its bytes.
    fillSpecial(store, home());
    renderBitmaps(home() + "/Texte_0_7.bmp");

    // Kept to restore the folder after the read-only case.
    QFile::Permissions permissions = QFile(folder).permissions();
#ifdef Q_OS_UNIX
    rlimit limit{};
#endif
    if (failure == "folder") {
        path = folder + "/sub.db";
        // A folder takes the target's name, so the file cannot be created there.
        QVERIFY(QDir(folder).mkdir("sub.db"));
    } else if (failure == "read-only") {
        // Owner may read and list the folder but not write in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QFile probe(folder + "/probe");
        // A user the permission bits do not hold back can still write; the case cannot be tested
        // then.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, permissions);
            QSKIP("the permission bits do not stop this user (root)");
        }
    } else {
#ifdef Q_OS_UNIX
        // Files may not grow past 4 KiB: the system's answer on a full disk.
        getrlimit(RLIMIT_FSIZE, &limit);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignored,
        // the write fails with an error instead, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
#else
        QSKIP("no file size limit here");
#endif
    }
    // Listed after the setup, so the sub.db folder is part of what must stay.
    const QStringList filesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QString error;
    const bool saved = ProgramFile::save(path, store, ProgramKind::Special, context(), &error);

    // Restored before the first check, since a failing QVERIFY returns at once and would leave the
    // folder read-only or the size limit in place for the tests that follow.
    if (failure == "read-only")
        QFile::setPermissions(folder, permissions);
#ifdef Q_OS_UNIX
    if (failure == "full")
        setrlimit(RLIMIT_FSIZE, &limit);
#endif
    QVERIFY(!saved);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(fileBytes(previous), before);
    // Nothing half-written is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);

    ProgramStore reopened;
    ProgramFileContext c = context();
    // The previous file still opens with its seven items.
    QVERIFY2(ProgramFile::open(previous, reopened, ProgramKind::Normal, c, &error), qPrintable(error));
    QCOMPARE(reopened.itemCount(ProgramKind::Normal), 7);
}

void TestProgramFile::saveReplacesTheProgram()
{
    const QString path = saveNormal();
    ProgramStore store;
    add(store, ProgramKind::Normal, item(KindCode::kClock, "Heure"));
    QString error;
    QVERIFY2(ProgramFile::save(path, store, ProgramKind::Normal, context(), &error), qPrintable(error));
    // Saving an empty program gives a file that opens as an empty program.
    const QString empty = m_home->filePath("empty.db");
    // An empty program from a new store, saved as a file of its own.
    QVERIFY2(ProgramFile::save(empty, ProgramStore(), ProgramKind::Normal, context(), &error), qPrintable(error));

    ProgramStore reopened;
    ProgramFileContext c = context();
    QVERIFY2(ProgramFile::open(path, reopened, ProgramKind::Normal, c, &error), qPrintable(error));
    QCOMPARE(reopened.itemCount(ProgramKind::Normal), 1);
    QCOMPARE(reopened.table(ProgramKind::Normal).slot(0).nameint, KindCode::kClock);
    QVERIFY2(ProgramFile::open(empty, reopened, ProgramKind::Normal, c, &error), qPrintable(error));
    QCOMPARE(reopened.itemCount(ProgramKind::Normal), 0);
    // Only prog.db is left in the folder: the save of the smaller program leaves no temporary
    // file.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList({"prog.db"}));
}

void TestProgramFile::historyCopies()
{
    ProgramStore store;
    fillSpecial(store, home());
    SpecialPeriods periods(QDate(2099, 1, 1));
    ProgramFileContext c = context();
    c.hoursSnapshot = periods.snapshot();
    // Creates the home's temp folder and returns its path.
    const QString temp = ProgramFolders::ensureHistory(home());
    QString error;
    // The copy is named by the string given, here a timestamp.
    QVERIFY2(ProgramFile::SaveHistoryofProgramData(temp, "20240301101500", store, ProgramKind::Special, c, &error),
             qPrintable(error));
    QVERIFY(QFileInfo::exists(temp + "/20240301101500.db"));

    // The history keeps paths of the computer that sent; the copy is taken
    // from this home's "temp", and the special periods are left to the history.
    ProgramStore reopened;
    ProgramFileContext opening = context();
    // The path recorded by another computer: only its file name is used, looked up in this home's
    // temp.
    QVERIFY2(ProgramFile::OpenHistoryofProgramData("C:\\Cross\\temp\\20240301101500.db", reopened, ProgramKind::Special,
                                                   opening, &error),
             qPrintable(error));
    QCOMPARE(reopened.itemCount(ProgramKind::Special), 3);
    QCOMPARE(opening.hoursSnapshot, periods.snapshot());
    // The periods are returned in the context; no "time" entries are written into the ini.
    QVERIFY(IniFile(ini()).entries("time").isEmpty());
}

void TestProgramFile::folders()
{
    QString error;
    // Normal programs go below Data1 and special ones below Data2; sign index 0 adds XD, 2 adds
    // XC, and 3 adds no subfolder.
    QCOMPARE(ProgramFolders::ensure(home(), ProgramKind::Normal, 0, &error), home() + "/Data1/XD");
    QCOMPARE(ProgramFolders::ensure(home(), ProgramKind::Special, 2, &error), home() + "/Data2/XC");
    QCOMPARE(ProgramFolders::ensure(home(), ProgramKind::Special, 3, &error), home() + "/Data2");
    QVERIFY(QFileInfo(home() + "/Data1/XD").isDir());
    QVERIFY(QFileInfo(home() + "/Data2/XC").isDir());

    writeBytes(home() + "/blocked", "a file where a folder should be");
    // With a file where the home folder should be, no folder can be made: an empty path and an
    // error naming the file.
    QVERIFY(ProgramFolders::ensure(home() + "/blocked", ProgramKind::Normal, 1, &error).isEmpty());
    QVERIFY2(error.contains("blocked"), qPrintable(error));
}

void TestProgramFile::programInfo()
{
    const QString path = saveNormal();
    const QString text = m_home->filePath("notes.db");
    writeBytes(text, "not a program");
    // Runs without --home; returns -1 when crossctl does not end within a minute.
    auto run = [](const QStringList& arguments, QString* out, QString* err) {
        QProcess process;
        process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath("crossctl"), arguments);
        if (!process.waitForFinished(60000))
            return -1;
        *out = processText(process.readAllStandardOutput());
        *err = processText(process.readAllStandardError());
        return process.exitCode();
    };
    QString out, err;
    QCOMPARE(run({"program-info", path}, &out, &err), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    // One line per item, in position order.
    QCOMPARE(lines.size(), 7);
    // Tab-separated: position, caption, kind, entry/exit effect, speed, pause and check state; the
    // text item shows exit effect 0 because that field holds its bitmap number.
    QCOMPARE(lines.at(0), QStringLiteral("0\t1:Bonjour\ttext\teffects 3/0\tspeed 3\tpause 5\tchecked"));
    // The stored 131 is shown as speed 3 with "static".
    QCOMPARE(lines.at(1), QStringLiteral("1\t2:Animination 5\tanimation 5\teffects 3/3\tspeed 3 static\tpause 5\t"
                                         "unchecked"));
    QCOMPARE(lines.at(3).section('\t', 2, 2), QStringLiteral("clock"));
    QCOMPARE(run({"--json", "program-info", path}, &out, &err), 0);
    const QJsonArray items = QJsonDocument::fromJson(out.toUtf8()).array();
    QCOMPARE(items.size(), 7);
    QCOMPARE(items.at(1).toObject(), QJsonObject({{"position", 1},
                                                  {"caption", "2:Animination 5"},
                                                  {"kind", "animation 5"},
                                                  {"entryEffect", 3},
                                                  {"exitEffect", 3},
                                                  {"speed", 3},
                                                  {"static", true},
                                                  {"pause", 5},
                                                  {"checked", false}}));

    // Status 2, the reason with the file's path on stderr, and nothing on stdout.
    QCOMPARE(run({"program-info", text}, &out, &err), 2);
    QVERIFY2(err.contains(QDir::toNativeSeparators(text)) && err.contains("not a program file"), qPrintable(err));
    QVERIFY(out.isEmpty());
}

void TestProgramFile::previewCommand()
{
    const QString path = saveNormal();
    auto crossctl = [](const QStringList& arguments, QString* err) {
        QProcess process;
        process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath("crossctl"), arguments);
        if (!process.waitForFinished(60000))
            return -1;
        *err = processText(process.readAllStandardError());
        return process.exitCode();
    };
    auto gifFrames = [](const QString& gif) {
        QList<QImage> frames;
        QImageReader reader(gif, "gif");
        for (QImage image = reader.read(); !image.isNull(); image = reader.read())
            frames.append(image.convertToFormat(QImage::Format_RGB32));
        return frames;
    };

    // The text item from the bitmaps the file carries, against the model
    // played from the bitmaps the editor rendered into its home.
    const QString out = m_home->filePath("text.gif");
    QString err;
    // --every-tick asks for one frame per tick of item 0.
    QCOMPARE(crossctl({"preview", path, out, "--item", "0", "--every-tick"}, &err), 0);
    ProgramStore store;
    fillNormal(store, home());
    QList<QImage> model;
    // The model plays the same item with a null time from the bitmaps rendered into the home, one
    // frame per callback; the returned end must be positive.
    const qint64 end = PreviewRecorder::recordItem(
        store.table(ProgramKind::Normal).slot(0), home(), QDateTime(),
        [&](const SignPreview& preview, qint64) { model.append(LedImage::draw(preview.view())); });
    QVERIFY(end > 0);
    const QList<QImage> frames = gifFrames(out);
    // Same number of frames, and each frame equal pixel for pixel.
    QCOMPARE(frames.size(), model.size());
    for (int i = 0; i < frames.size(); ++i)
        QVERIFY2(frames.at(i) == model.at(i), qPrintable(QStringLiteral("frame %1").arg(i)));

    // One pass of the whole program.
    QCOMPARE(crossctl({"preview", path, m_home->filePath("all.gif")}, &err), 0);
    // More than one frame for the whole program.
    QVERIFY(gifFrames(m_home->filePath("all.gif")).size() > 1);

    // The animation item, moving, plays its file's frames from the home
    // crossctl fills with the shipped animations; made still, one frame.
    const QString animated = m_home->filePath("animated.db");
    QVERIFY(QFile::copy(path, animated));
    {
        Table table(animated);
        QSqlQuery q(table.db());
        // Clears the static bit 128 of position 1, so 131 becomes 3 and the animation moves.
        QVERIFY(q.exec("UPDATE prog SET inspeed = inspeed & 127 WHERE \"index\" = '1'"));
    }
    // An empty home that crossctl fills with the shipped animations.
    QTemporaryDir seeded;
    // Each program with the number of distinct frames expected: the moving copy at least 2, the
    // static original exactly 1.
    for (const auto& [program, distinct] : {std::pair{animated, 2}, std::pair{path, 1}}) {
        const QString gif = m_home->filePath("animation.gif");
        QCOMPARE(crossctl({"--home", seeded.path(), "preview", program, gif, "--item", "1"}, &err), 0);
        QVERIFY2(!err.contains("warning"), qPrintable(err));
        QList<QImage> shown;
        for (const QImage& frame : gifFrames(gif))
            if (!shown.contains(frame))
                shown.append(frame);
        QVERIFY2(distinct == 1 ? shown.size() == 1 : shown.size() >= distinct, qPrintable(program));
    }
    // A broken file plays dark, and crossctl says why.
    writeBytes(seeded.filePath("video/3.gif"), "GIF89a, but no picture");
    QCOMPARE(
        crossctl({"--home", seeded.path(), "preview", animated, m_home->filePath("dark.gif"), "--item", "1"}, &err), 0);
    QVERIFY2(err.contains("warning: item 1 plays dark") && err.contains("3.gif"), qPrintable(err));

    // Refusals leave no file behind.
    QCOMPARE(crossctl({"preview", path, m_home->filePath("none.gif"), "--item", "7"}, &err), 2);
    QVERIFY2(err.contains("no item 8 in a program of 7 items"), qPrintable(err));
    QCOMPARE(crossctl({"preview", path, m_home->filePath("none.gif"), "--item", "first"}, &err), 2);
    QCOMPARE(crossctl({"preview", m_home->filePath("missing.db"), m_home->filePath("none.gif")}, &err), 2);
    // None of the refusals may leave a GIF behind.
    QVERIFY(!QFile::exists(m_home->filePath("none.gif")));
}

// The whole tree below a folder: every file's path and bytes.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    // Each path relative to the folder maps to its bytes, and each folder to "dir"; hidden and
    // system entries are included, so any file created, removed or changed anywhere below shows.
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isFile() ? fileBytes(path) : QByteArray("dir"));
    }
    return tree;
}

void TestProgramFile::hostileBitmapNames_data()
{
    QTest::addColumn<QString>("dirtext");
    QTest::addColumn<QString>("name");
    // The second column is what the error must quote: the file-name part of dirtext, with Unix or
    // Windows folders removed.
    QTest::newRow("the configuration") << "vivizudu.ini"
                                       << "vivizudu.ini";
    QTest::newRow("the configuration, Windows path") << "C:\\Cross\\vivizudu.ini"
                                                     << "vivizudu.ini";
    QTest::newRow("parent") << "../x"
                            << "x";
    QTest::newRow("parent itself") << ".."
                                   << "..";
    QTest::newRow("two letters") << "ab"
                                 << "ab";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    QTest::newRow("shipped placeholder") << "1.bmp"
                                         << "1.bmp";
    QTest::newRow("hidden") << ".Texte.0_1.bmp"
                            << ".Texte.0_1.bmp";
    QTest::newRow("line break") << "Texte.0_1.bmp\nx"
                                << "Texte.0_1.bmp\nx";
    QTest::newRow("final line break") << "Texte.0_1.bmp\n"
                                      << "Texte.0_1.bmp\n";
}

void TestProgramFile::hostileBitmapNames()
{
    QFETCH(QString, dirtext);
    QFETCH(QString, name);
    // The home inside a folder of its own, so that "beside the home" is seen too.
    QTemporaryDir outer;
    // The home sits one level down, so a file reached beside it also shows in the tree of outer.
    const QString nestedHome = outer.filePath("home");
    QVERIFY(QDir().mkpath(nestedHome));
    // Real files a crafted bitmap name could reach: the ini and the shipped placeholder 1.bmp.
    writeBytes(nestedHome + "/vivizudu.ini", "[Language]\nLanguage=FRANCAIS\n");
    writeBytes(nestedHome + "/1.bmp", bitmapBytes(48, 16, qRgb(0, 0, 0)));
    // Saved in m_home and then copied into outer, so the program file lies beside the nested home.
    const QString path = saveNormal();
    {
        Table table(path);
        QSqlQuery q(table.db());
        // Position 5, the Text2 item, which the error calls item 6.
        QVERIFY(q.prepare("UPDATE prog SET dirtext = ? WHERE \"index\" = '5'"));
        q.addBindValue(dirtext);
        QVERIFY(q.exec());
    }
    const QString program = outer.filePath("hostile.db");
    QVERIFY(QFile::copy(path, program));
    const QMap<QString, QByteArray> before = treeOf(outer.path());

    QString error;
    // Reading alone already refuses the file, with the quoted name and the program's path.
    QVERIFY(!ProgramFile::read(program, &error));
    const QString expected = QStringLiteral("item 6: the bitmap file name \"%1\"").arg(name);
    QVERIFY2(error.contains(expected) && error.contains(QDir::toNativeSeparators(program)), qPrintable(error));

    ProgramStore store;
    ProgramFileContext c;
    c.home = nestedHome;
    // Opening into the nested home fails the same way, adds no item and leaves every file below
    // outer as it was.
    QVERIFY(!ProgramFile::open(program, store, ProgramKind::Normal, c, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QCOMPARE(store.itemCount(ProgramKind::Normal), 0);
    QCOMPARE(treeOf(outer.path()), before);
}

void TestProgramFile::nothingBesideTheFileIsRead_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("fifo");
    // Both rows name a file beside the program; the second names it relative to the current
    // folder, which is set to a separate folder.
    QTest::newRow("the history") << QStringLiteral("history.mdb") << false << false;
    QTest::newRow("a name relative to the working folder") << QStringLiteral("precious.txt") << true << false;
#ifdef Q_OS_UNIX
    // A FIFO has no end of file for a reader, so reading it would hang crossctl and fail the
    // waitForFinished check.
    QTest::newRow("a FIFO") << QStringLiteral("pipe") << false << true;
#endif
}

void TestProgramFile::nothingBesideTheFileIsRead()
{
    QFETCH(QString, target);
    QFETCH(bool, relative);
    QFETCH(bool, fifo);
    // A valid program that arrives with a crafted hot journal beside it,
    // whose trailer names a "super-journal" that SQLite deletes once it has
    // rolled the journal back.
    const QString program = m_home->filePath("mail.db");
    QVERIFY(QFile::copy(saveNormal(), program));
    QTemporaryDir working;
    // Beside the program in the home, or in the working folder for the relative name.
    const QString victim = relative ? working.filePath(target) : m_home->filePath(target);
    if (fifo) {
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(victim).constData(), 0600), 0);
#endif
    } else {
        writeBytes(victim, "what must stay");
    }
    // The relative name is written as is, so it could only be found through the current folder,
    // which is set to the working folder below.
    const QByteArray named = QFile::encodeName(relative ? target : victim);
    const QByteArray header = fileBytes(program).left(32);
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    // In the SQLite file format the page size is the big-endian two bytes at offset 16, where 1
    // stands for 65536.
    const quint32 pageSize = qFromBigEndian<quint16>(header.constData() + 16);
    // A journal header in the SQLite layout: the marker, record count 0, nonce 0, the page count
    // from offset 28 of the database header, sector size 512 and the page size, then padding to
    // one 512-byte sector.
    QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + be32(0) + be32(0) +
                         be32(qFromBigEndian<quint32>(header.constData() + 28)) + be32(512) +
                         be32(pageSize == 1 ? 65536 : pageSize);
    journal.append(QByteArray(512 - journal.size(), '\0'));
    // The checksum SQLite checks on the name: the sum of its bytes.
    quint32 sum = 0;
    for (char c : named)
        sum += quint32(c);
    // The trailer SQLite reads at the end of a journal: a four-byte field, the super-journal name,
    // its length, its checksum and the marker again.
    journal += be32(1) + named + be32(quint32(named.size())) + be32(sum) + QByteArray::fromHex("d9d505f920a163d7");
    writeBytes(program + "-journal", journal);
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    // Puts the previous current folder back even when a check returns early.
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    QString error;
    const std::optional<QVector<ProgramRow>> rows = ProgramFile::read(program, &error);
    // All seven rows are read despite the journal beside the file.
    QVERIFY2(rows && rows->size() == 7, qPrintable(error));
    ProgramStore store;
    ProgramFileContext context;
    context.home = m_home->path();
    QVERIFY2(ProgramFile::open(program, store, ProgramKind::Normal, context, &error), qPrintable(error));
    QCOMPARE(store.itemCount(ProgramKind::Normal), 7);
    // Back in the build's folder before crossctl starts: under Wine a program
    // path without a drive is taken on the current folder's drive.
    QVERIFY(QDir::setCurrent(previous));
    QProcess crossctl;
    crossctl.setWorkingDirectory(working.path());
    crossctl.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath("crossctl"),
                   {"--home", m_home->path(), "program-info", program});
    // A hang here would mean crossctl opened the FIFO.
    QVERIFY2(crossctl.waitForFinished(60000), "crossctl program-info hangs");
    QCOMPARE(crossctl.exitCode(), 0);

    // The named file still exists, a regular one with its bytes, and the journal itself is left
    // unchanged.
    QVERIFY2(QFileInfo::exists(victim), "the file the journal names was deleted");
    if (!fifo)
        QCOMPARE(fileBytes(victim), QByteArray("what must stay"));
    QCOMPARE(fileBytes(program + "-journal"), journal);
    // Read the way a file from outside is read, nothing can be written through it.
    SqliteConnection connection(program, SqliteConnection::Mode::Untrusted);
    QVERIFY2(connection.open(&error), qPrintable(error));
    QSqlQuery query(connection.database());
    QVERIFY(!query.exec("UPDATE prog SET caption = 'changed'"));
    QVERIFY(query.exec("PRAGMA trusted_schema") && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

void TestProgramFile::recentFiles()
{
    IniFile config(ini());
    QStringList files;
    // kMax + 2 files, each present on disk, remembered oldest first.
    for (int i = 0; i < RecentProgramFiles::kMax + 2; ++i) {
        files << m_home->filePath(QStringLiteral("p%1.db").arg(i));
        writeBytes(files.last(), "x");
    }
    for (const QString& file : files)
        QVERIFY(RecentProgramFiles::remember(config, file));
    // Newest first, a handful at most.
    QStringList expected;
    // The newest kMax files, newest first.
    for (int i = files.size() - 1; expected.size() < RecentProgramFiles::kMax; --i)
        expected << files.at(i);
    QCOMPARE(RecentProgramFiles::load(config), expected);

    // Used again: first, once. Gone from the disk: dropped, and not written back.
    QVERIFY(RecentProgramFiles::remember(config, expected.at(3)));
    QCOMPARE(RecentProgramFiles::load(config).first(), expected.at(3));
    QCOMPARE(RecentProgramFiles::load(config).count(expected.at(3)), 1);
    QVERIFY(QFile::remove(expected.at(1)));
    // A file gone from disk is left out of the list.
    QVERIFY(!RecentProgramFiles::load(config).contains(expected.at(1)));
    QVERIFY(RecentProgramFiles::remember(config, expected.at(0)));
    // kMax - 1: one file dropped and none added, because remembering a file already listed only
    // moves it.
    QCOMPARE(RecentProgramFiles::load(config).size(), RecentProgramFiles::kMax - 1);
    // No ini entry still names the removed file after the list was written again.
    for (const auto& entry : config.entries(QStringLiteral("RecentFiles")))
        QVERIFY2(entry.second != expected.at(1), qPrintable(entry.first));
}

QTEST_MAIN(TestProgramFile)
#include "TestProgramFile.moc"
