/*
 * Tests IniFile against real files in a fresh temporary folder, comparing both the values it
 * returns and the exact bytes left on disk. Each test builds a TempIni, optionally seeds raw bytes
 * with writeBytes, calls IniFile or IniFileCache, then inspects the result with readBytes or
 * QFileInfo as another program would. Data-driven tests pair a _data slot that adds rows with a
 * slot that fetches one row per run. IniFileCache's clock and IniFile's lock timeout are
 * process-wide, so cleanup puts both back after every run. Otherwise one test would change how
 * later tests read or lock.
 */
#include "IniFile.h"
#include "IniFileCache.h"

#include "support/DeadLockFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// A fallback no row's file contains, so a returned default can be told apart from a value that is
// present but empty; the "empty value is present" row expects "" and not this.
const QString kDefault = QStringLiteral("<default>");

// Files this class creates from nothing use the platform's line ending.
QByteArray native(QByteArray text)
{
#ifdef Q_OS_WIN
    // Each LF becomes CRLF, so "[a]\n" turns into "[a]\r\n". Rows whose file already has content
    // keep its own endings and do not use this.
    text.replace("\n", "\r\n");
#endif
    return text;
}

// Seeds a file as another program would, bypassing IniFile. A failing QVERIFY or QCOMPARE here
// returns from this helper only, but the failure is still recorded for the running test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A missing or unopenable file gives an empty array. Since that equals the empty file's bytes,
// removeKey also checks existence separately.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Error messages are expected to name the file by its absolute path with native separators; this
// builds that spelling from a relative or mixed one.
QString nativeFullPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Every read bit and no write bit, so setting it clears all write permissions on the file.
const QFileDevice::Permissions kReadOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A fresh folder per test, so no test sees another's file. A null initial
// content leaves the file missing, which differs from an empty file.
struct TempIni
{
    // The path may include a subfolder, as in missingFolderRefusesWrite, where nothing is created
    // because the initial content is null.
    explicit TempIni(const QByteArray& initial = QByteArray(), const QString& name = QStringLiteral("sign.ini"))
        : path(dir.filePath(name))
        , ini(path)
    {
        // A non-null empty array such as QByteArray("") still creates a zero-byte file; only a
        // null array leaves the path missing.
        if (dir.isValid() && !initial.isNull())
            writeBytes(path, initial);
    }

    bool isValid() const { return dir.isValid(); }
    QByteArray bytes() const { return readBytes(path); }

    // Declared first because path and ini are built from it and members are initialized in
    // declaration order. In reverse order at destruction, ini goes before the folder is removed.
    QTemporaryDir dir;
    const QString path;
    // Bound to the path once. Later reads and writes go to whatever is at that path at the time,
    // as readsSeeChangesAtOnce shows.
    IniFile ini;
};

} // namespace

using Entries = QList<QPair<QString, QString>>;

// Qt Test runs these private slots in declaration order. Each slot ending in _data supplies the
// rows for the slot of the same name without it.
class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reading
    void lookup_data();
    void lookup();
    void defaults_data();
    void defaults();
    void readInt_data();
    void readInt();
    void readBool_data();
    void readBool();
    void sectionsAndEntriesInFileOrder();
    void readsSeeChangesAtOnce();
    void readsParseTheFileOnce();
    void readsSeeEveryChange_data();
    void readsSeeEveryChange();

    // Encodings
    void decoding_data();
    void decoding();
    void rewriteStoresUtf8_data();
    void rewriteStoresUtf8();

    // Writing
    void writeReplacesOnlyThatLine_data();
    void writeReplacesOnlyThatLine();
    void writeCreates_data();
    void writeCreates();
    void writeStringsInOneRewrite();
    void updateReadsAndWritesUnderOneLock();
    void writeIntAndBool_data();
    void writeIntAndBool();
    void removeKey_data();
    void removeKey();
    void writeKeepsPermissions();
    void rejectsNamesAndValuesThatWouldNotReadBack_data();
    void rejectsNamesAndValuesThatWouldNotReadBack();

    // Failures and permissions
    void readOnlyFileRefusesWrite_data();
    void readOnlyFileRefusesWrite();
    void missingFolderRefusesWrite();
    void folderInPlaceOfFile();
    void isWritableNeverChangesTheFile_data();
    void isWritableNeverChangesTheFile();
    void hostileFilesAreNotRead_data();
    void hostileFilesAreNotRead();

    // Other writers
    void writeWaitsForTheLock();
    void lockOfADeadWriterIsTakenOver();

    // Called by Qt Test after each test function run.
    void cleanup();
};

// readsSeeEveryChange sets a clock and the lock tests set a zero timeout. Without this reset those
// settings would carry into every test that runs after them.
void TestIniFile::cleanup()
{
    IniFileCache::setClock(nullptr);
    // 5000 is the timeout every other test runs with; a lock left by a failing test then waits
    // rather than failing at once.
    IniFile::setLockTimeout(5000);
}

// Rows cover matching without regard to case, trimming of names and values, and which of two
// duplicates counts.
void TestIniFile::lookup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("case of section and key") << QByteArray("[Display]\nBrightness=5\n") << "DISPLAY"
                                             << "brightness"
                                             << "5";
    // Case folding must work beyond ASCII: the section is asked for in mixed case and the Greek
    // key in lower case.
    QTest::newRow("non-ASCII case") << QByteArray("[Übersicht]\nΣΕΙΡΑ=2\n") << QStringLiteral("übersICHT")
                                    << QStringLiteral("σειρα") << "2";
    // Spaces and tabs around the brackets, inside them, around '=' and at line ends are dropped.
    // The space inside "5 dim" stays.
    QTest::newRow("whitespace trimmed") << QByteArray("  [ Display ]  \n\t Brightness  =  5 dim \t\n") << "Display"
                                        << "Brightness"
                                        << "5 dim";
    QTest::newRow("'=' and ',' are plain text") << QByteArray("[s]\nk = a=b, c,d\n") << "s"
                                                << "k"
                                                << "a=b, c,d";
    QTest::newRow("empty value is present") << QByteArray("[s]\nk=\n") << "s"
                                            << "k"
                                            << "";
    // Names that differ only in case are duplicates; the first line in the file wins.
    QTest::newRow("first duplicate key wins") << QByteArray("[s]\nk=1\nK=2\n") << "s"
                                              << "k"
                                              << "1";
    // A second header with the same name in another case does not add to or override the first
    // section.
    QTest::newRow("first duplicate section wins") << QByteArray("[s]\nk=1\n[S]\nk=2\n") << "s"
                                                  << "k"
                                                  << "1";
    // The CR before each LF is not part of the value, so k in [t] reads "w".
    QTest::newRow("CRLF") << QByteArray("[s]\r\nk=v\r\n[t]\r\nk=w\r\n") << "t"
                          << "k"
                          << "w";
    QTest::newRow("last line without newline") << QByteArray("[s]\nk=v") << "s"
                                               << "k"
                                               << "v";
    // The caller's section and key are trimmed as the file's are, so " s " finds [s].
    QTest::newRow("caller's whitespace ignored") << QByteArray("[s]\nk=v\n") << " s "
                                                 << " k"
                                                 << "v";
}

// contains must agree with readString, including for an empty value that is present.
void TestIniFile::lookup()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const TempIni f(content);
    QVERIFY(f.isValid());
    QCOMPARE(f.ini.readString(section, key, kDefault), expected);
    // Also true for the empty value row, so contains reports presence and not a non-empty value.
    QVERIFY(f.ini.contains(section, key));
}

// In every row nothing matches, so each reader must return the default it was given.
void TestIniFile::defaults_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("missing file") << QByteArray() << "s"
                                  << "k";
    QTest::newRow("empty file") << QByteArray("") << "s"
                                << "k";
    QTest::newRow("missing section") << QByteArray("[t]\nk=1\n") << "s"
                                     << "k";
    QTest::newRow("missing key") << QByteArray("[s]\nj=1\n") << "s"
                                 << "k";
    // [s] has no keys; k=1 belongs to [t] and must not leak back into [s].
    QTest::newRow("key of the next section") << QByteArray("[s]\n[t]\nk=1\n") << "s"
                                             << "k";
    // A key above the first header belongs to no section.
    QTest::newRow("key before any section") << QByteArray("k=1\n[s]\n") << "s"
                                            << "k";
    QTest::newRow("line without '='") << QByteArray("[s]\nk\n") << "s"
                                      << "k";
    QTest::newRow("';' comment") << QByteArray("[s]\n;k=1\n") << "s"
                                 << "k";
    // Leading spaces do not stop a line starting with '#' from being a comment.
    QTest::newRow("'#' comment") << QByteArray("[s]\n  # k=1\n") << "s"
                                 << "k";
    // Without ']' the first line is no header, so k=1 belongs to no section.
    QTest::newRow("unterminated section header") << QByteArray("[s\nk=1\n") << "s"
                                                 << "k";
}

// readBool is asked with both defaults, which shows the default itself is returned rather than
// some parsed value.
void TestIniFile::defaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);

    const TempIni f(content);
    QVERIFY(f.isValid());
    QCOMPARE(f.ini.readString(section, key, kDefault), kDefault);
    QCOMPARE(f.ini.readInt(section, key, -3), -3);
    QCOMPARE(f.ini.readBool(section, key, true), true);
    QCOMPARE(f.ini.readBool(section, key, false), false);
    QVERIFY(!f.ini.contains(section, key));
}

// Accepted: trimmed ASCII decimal with an optional sign and leading zeros, across the full int
// range. Anything else, including overflow by one, gives the default.
void TestIniFile::readInt_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    // Must match the -999 that readInt passes; the rows cannot choose another default.
    const int def = -999;
    QTest::newRow("surrounding spaces") << QByteArray(" 42 ") << 42;
    QTest::newRow("negative") << QByteArray("-7") << -7;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("int max") << QByteArray("2147483647") << std::numeric_limits<int>::max();
    QTest::newRow("int min") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    // One past int's maximum is rejected rather than wrapped or clamped.
    QTest::newRow("int max + 1") << QByteArray("2147483648") << def;
    QTest::newRow("int min - 1") << QByteArray("-2147483649") << def;
    QTest::newRow("far out of range") << QByteArray("99999999999") << def;
    // A valid number followed by text is rejected whole, not read as 12.
    QTest::newRow("number prefix") << QByteArray("12abc") << def;
    QTest::newRow("empty") << QByteArray("") << def;
    QTest::newRow("word") << QByteArray("x") << def;
    QTest::newRow("sign only") << QByteArray("-") << def;
    QTest::newRow("inner space") << QByteArray("1 2") << def;
    QTest::newRow("hex") << QByteArray("0x10") << def;
    QTest::newRow("fraction") << QByteArray("1.5") << def;
    QTest::newRow("thousands separator") << QByteArray("1,000") << def;
    QTest::newRow("non-ASCII digit") << QByteArray("\xd9\xa3") << def; // ARABIC-INDIC DIGIT THREE
}

void TestIniFile::readInt()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    // Builds a one-key file; for " 42 " the line is "k= 42 ".
    const TempIni f("[s]\nk=" + value + "\n");
    QVERIFY(f.isValid());
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), -999), expected);
}

// The value is read as an int: 0 gives false, any other int gives true, and text that is no int
// gives the default.
void TestIniFile::readBool_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0") << QByteArray("0") << true << false;
    QTest::newRow("0 with spaces") << QByteArray(" 0 ") << true << false;
    QTest::newRow("1") << QByteArray("1") << false << true;
    QTest::newRow("11") << QByteArray("11") << false << true;
    QTest::newRow("-1") << QByteArray("-1") << false << true;
    QTest::newRow("x, default true") << QByteArray("x") << true << true;
    QTest::newRow("x, default false") << QByteArray("x") << false << false;
    // The word true is not accepted, so the default false comes back.
    QTest::newRow("'true' is not a number") << QByteArray("true") << false << false;
    // An empty value is no number, so the default true is returned.
    QTest::newRow("empty") << QByteArray("") << true << true;
}

void TestIniFile::readBool()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    const TempIni f("[s]\nk=" + value + "\n");
    QVERIFY(f.isValid());
    QCOMPARE(f.ini.readBool(QStringLiteral("s"), QStringLiteral("k"), defaultValue), expected);
}

// sections lists each section once, under its first spelling and in file order. A later header of
// the same name, such as [ZETA], is ignored whole, so z=9 is not listed. B=22 duplicates b without
// regard to case, and the comment line is skipped, leaving b and A. "top" sits above any header
// and belongs to no section. [Empty] is listed but has no entries.
void TestIniFile::sectionsAndEntriesInFileOrder()
{
    const TempIni f("top=0\n"
                    "[Zeta]\n"
                    "b=2\n"
                    "; c=3\n"
                    "A = 1, 2 \n"
                    "B=22\n"
                    "[alpha]\n"
                    "  Only = one=1 \n"
                    "[ZETA]\n"
                    "z=9\n"
                    "[Empty]\n");
    QVERIFY(f.isValid());
    QCOMPARE(f.ini.sections(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Empty")}));
    QCOMPARE(f.ini.entries(QStringLiteral("zeta")),
             (Entries{{QStringLiteral("b"), QStringLiteral("2")}, {QStringLiteral("A"), QStringLiteral("1, 2")}}));
    QCOMPARE(f.ini.entries(QStringLiteral("ALPHA")), (Entries{{QStringLiteral("Only"), QStringLiteral("one=1")}}));
    QCOMPARE(f.ini.entries(QStringLiteral("Empty")), Entries());
    QCOMPARE(f.ini.entries(QStringLiteral("none")), Entries());
    // A missing file has no sections at all rather than an error.
    QCOMPARE(IniFile(f.dir.filePath(QStringLiteral("missing.ini"))).sections(), QStringList());
}

// The file is rewritten and removed behind the IniFile's back; each read must reflect what is on
// disk at that moment.
void TestIniFile::readsSeeChangesAtOnce()
{
    // No initial content, so no file exists until writeBytes creates one.
    const TempIni f;
    QVERIFY(f.isValid());

    writeBytes(f.path, "[s]\nk=1\n");
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 1);
    writeBytes(f.path, "[s]\nk=2\n");
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 2);
    QVERIFY(QFile::remove(f.path));
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 0);
}

// 200 reads through 200 separate IniFile objects, with the path spelled two ways, must share one
// parse. This shows the cache is shared between objects and keyed by the resolved path.
void TestIniFile::readsParseTheFileOnce()
{
    QByteArray content("[Translations]\n");
    // 200 keys with distinct values, so a read answered from the wrong entry would fail the
    // compare.
    for (int i = 0; i < 200; ++i)
        content += "form.control" + QByteArray::number(i) + ".Caption=text " + QByteArray::number(i) + "\n";
    const TempIni f(content);
    QVERIFY(f.isValid());

    const quint64 before = IniFileCache::parseCount();
    for (int i = 0; i < 200; ++i) {
        // Each window asks through its own object, and paths may be spelled differently.
        const IniFile ini(i % 2 ? f.path : f.dir.path() + QStringLiteral("/./sign.ini"));
        QCOMPARE(ini.readString(QStringLiteral("translations"), QStringLiteral("FORM.control%1.caption").arg(i)),
                 QStringLiteral("text %1").arg(i));
    }
    // The first read parses; the other 199 are answered from the cache.
    QCOMPARE(IniFileCache::parseCount() - before, quint64(1));

    // A write of this process is read back at once.
    QVERIFY(IniFile(f.path).writeString(QStringLiteral("Translations"), QStringLiteral("form.control7.Caption"),
                                        QStringLiteral("changed")));
    // A write through another object is visible at once and costs exactly one more parse, making
    // the total 2.
    QCOMPARE(f.ini.readString(QStringLiteral("Translations"), QStringLiteral("form.control7.Caption")),
             QStringLiteral("changed"));
    QCOMPARE(IniFileCache::parseCount() - before, quint64(2));
}

void TestIniFile::readsSeeEveryChange_data()
{
    QTest::addColumn<QString>("change");
    // Settled: the clock is an hour ahead, as for a file changed long before
    // the read, so the file's identity, size and times alone must tell.
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("expected");

    // Every change must be seen; a stale cache would keep returning 1.
    QTest::newRow("replaced, same size") << "replace" << false << 2;
    QTest::newRow("replaced, same size, settled") << "replace" << true << 2;
    // Not settled only: the clock stays real, so the file looks freshly changed.
    QTest::newRow("rewritten in place, same size and time") << "in place" << false << 2;
    QTest::newRow("grown, settled") << "grow" << true << 2;
    QTest::newRow("removed, settled") << "remove" << true << 0;
    QTest::newRow("a folder in its place, settled") << "folder" << true << 0;
}

// Another program may change the file between two reads in any way.
void TestIniFile::readsSeeEveryChange()
{
    QFETCH(QString, change);
    QFETCH(bool, settled);
    QFETCH(int, expected);

    const TempIni f("[s]\nk=1\n");
    QVERIFY(f.isValid());
    // 3600 * 1000 ms is one hour. Every file time then looks an hour old, so recent modification
    // cannot be the reason to read again.
    if (settled)
        IniFileCache::setClock([] { return QDateTime::currentMSecsSinceEpoch() + 3600 * 1000; });
    // Two reads before the change, so the second comes from the cache and the change must
    // invalidate a cached entry.
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 1);
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 1);

    if (change == QLatin1String("replace")) {
        // QSaveFile writes a new file and moves it over the path. The path gets a new file, and
        // both contents are 8 bytes, so size alone cannot tell.
        QSaveFile file(f.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[s]\nk=2\n");
        QVERIFY(file.commit());
    } else if (change == QLatin1String("in place")) {
        // Same identity and size, the modification time put back to the nanosecond.
        QFile file(f.path);
        QVERIFY(file.open(QIODevice::ReadWrite));
#ifdef Q_OS_UNIX
        struct stat before;
        // Records the times before writing so they can be put back afterwards.
        QCOMPARE(::fstat(file.handle(), &before), 0);
#endif
        // Offset 6 is the value in "[s]\nk=1\n": bytes 0 to 5 are '[', 's', ']', LF, 'k', '='.
        QVERIFY(file.seek(6));
        QCOMPARE(file.write("2"), qint64(1));
        QVERIFY(file.flush());
#ifdef Q_OS_UNIX
        // Restores access and modification times to the nanosecond, so only the content differs.
        // Elsewhere the times are left as the write sets them.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::futimens(file.handle(), times), 0);
#endif
    } else if (change == QLatin1String("grow")) {
        // 12 bytes against the earlier 8.
        writeBytes(f.path, "[s]\nk=2\nj=3\n");
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(f.path));
    } else {
        // The file is replaced by a folder of the same name; reading must fall back to the default
        // and not fail.
        QVERIFY(QFile::remove(f.path));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sign.ini")));
    }
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), expected);
}

// Valid UTF-8 is decoded as UTF-8 with a leading BOM skipped. Anything that is not valid UTF-8 is
// decoded as Windows-1252 as a whole.
void TestIniFile::decoding_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Windows-1252") << QByteArray("[s]\nk=caf\xe9 \x80\n") << "s" << QStringLiteral("café €");
    QTest::newRow("Windows-1252 section name")
        << QByteArray("[R\xe9glages]\nk=1\n") << QStringLiteral("réglages") << "1";
    QTest::newRow("UTF-8") << QByteArray("[s]\nk=caf\xc3\xa9 \xe2\x82\xac\n") << "s" << QStringLiteral("café €");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf[s]\nk=caf\xc3\xa9\n") << "s" << QStringLiteral("café");
    // A lead byte with nothing after it makes the file invalid UTF-8, so the whole file is read as
    // Windows-1252 and 0xC3 becomes "Ã".
    QTest::newRow("UTF-8 sequence cut off at the end") << QByteArray("[s]\nk=a\xc3") << "s" << QStringLiteral("aÃ");
    // A two-byte form of a one-byte character is rejected as UTF-8 and falls back to Windows-1252.
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("[s]\nk=\xc0\xaf\n") << "s" << QStringLiteral("À¯");

    // Every byte from 0x80 to 0xFF; the value is framed so that trimming
    // cannot eat the no-break space.
    QByteArray high("[s]\nk=<");
    // All 128 bytes from 0x80 to 0xFF, placed between '<' and '>'.
    for (int b = 0x80; b <= 0xFF; ++b)
        high += char(b);
    high += ">\n";
    QString latin1Half;
    // Bytes 0xA0 to 0xFF map to the code points of the same number, 96 characters.
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        latin1Half += QChar(c);
    QTest::newRow("Windows-1252 high half")
        << high << "s"
        << (QStringLiteral("<") + QString::fromUtf16(u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ") +
            latin1Half + QStringLiteral(">"));
}

// Every decoding row reads key k; only the section varies.
void TestIniFile::decoding()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, expected);

    const TempIni f(content);
    QVERIFY(f.isValid());
    QCOMPARE(f.ini.readString(section, QStringLiteral("k"), kDefault), expected);
}

// Any write stores the whole file as UTF-8, comments included, and drops a BOM. A file already in
// UTF-8 changes only in the written value.
void TestIniFile::rewriteStoresUtf8_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("Windows-1252 becomes UTF-8")
        << QByteArray("; R\xe9glages \x80\n[s]\nk=1\nname=caf\xe9\n")
        << QByteArray("; R\xc3\xa9glages \xe2\x82\xac\n[s]\nk=2\nname=caf\xc3\xa9\n");
    // The old tools would read a BOM as part of the first section name.
    QTest::newRow("BOM dropped") << QByteArray("\xef\xbb\xbf[s]\nk=1\n") << QByteArray("[s]\nk=2\n");
    QTest::newRow("UTF-8 unchanged") << QByteArray("# \xe2\x82\xac\n[s]\nk=1\n")
                                     << QByteArray("# \xe2\x82\xac\n[s]\nk=2\n");
}

// writeInt forces a rewrite, and the result is compared byte for byte.
void TestIniFile::rewriteStoresUtf8()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    TempIni f(before);
    QVERIFY(f.isValid());
    QString error;
    QVERIFY2(f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2, &error), qPrintable(error));
    QCOMPARE(f.bytes(), after);
}

// A write changes only the value on the matching line. Comments, blank lines, odd lines, spacing,
// spelling and line endings elsewhere stay byte for byte.
void TestIniFile::writeReplacesOnlyThatLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // %1 is replaced with QByteArray::replace, giving a before and an after that differ in one
    // character.
    const QByteArray layout("; written by hand\n"
                            "# keep me\n"
                            "\n"
                            "[Display]\n"
                            "Brightness=%1\n"
                            "; night mode below\n"
                            "   something odd here\n"
                            "Mode=auto\n"
                            "\n"
                            "[Serial]\n"
                            "Brightness=99\n");
    // The section and key are asked for in other cases; Brightness under [Serial] is a different
    // key and stays 99.
    QTest::newRow("LF with comments") << QByteArray(layout).replace("%1", "5") << "DISPLAY"
                                      << "brightness"
                                      << "7" << QByteArray(layout).replace("%1", "7");
    QTest::newRow("CRLF with comments") << QByteArray(layout).replace("%1", "5").replace("\n", "\r\n") << "Display"
                                        << "Brightness"
                                        << "7" << QByteArray(layout).replace("%1", "7").replace("\n", "\r\n");
    // Only the value text after the spaces following '=' is replaced; "  BrightNess =  " is kept
    // as written.
    QTest::newRow("key spelling and spacing kept") << QByteArray("[s]\n  BrightNess =  5\nx=1\n") << "S"
                                                   << "brightness"
                                                   << "9" << QByteArray("[s]\n  BrightNess =  9\nx=1\n");
    // Only the first of two duplicates changes, the one reads return.
    QTest::newRow("first of duplicate keys") << QByteArray("[s]\nk=1\nk=2\n") << "s"
                                             << "k"
                                             << "3" << QByteArray("[s]\nk=3\nk=2\n");
    QTest::newRow("first of duplicate sections") << QByteArray("[s]\nk=1\n[S]\nk=2\n") << "s"
                                                 << "k"
                                                 << "3" << QByteArray("[s]\nk=3\n[S]\nk=2\n");
    // No newline is added where the file had none.
    QTest::newRow("no final newline") << QByteArray("[s]\nk=1") << "s"
                                      << "k"
                                      << "2" << QByteArray("[s]\nk=2");
    // Each line keeps its own ending, so a CRLF line and an LF line may sit side by side.
    QTest::newRow("mixed line endings kept") << QByteArray("[s]\r\nk=1\nj=2\r\n") << "s"
                                             << "k"
                                             << "3" << QByteArray("[s]\r\nk=3\nj=2\r\n");
    QTest::newRow("value with '=' and ','") << QByteArray("[s]\nk=1\n") << "s"
                                            << "k"
                                            << "a=b, c,d" << QByteArray("[s]\nk=a=b, c,d\n");
    // The value is stored as UTF-8: '€' becomes three bytes and 'ö' and 'ß' two each.
    QTest::newRow("non-ASCII value") << QByteArray("[s]\nk=1\n") << "s"
                                     << "k" << QStringLiteral("Apotheke € Größe")
                                     << QByteArray("[s]\nk=Apotheke \xe2\x82\xac Gr\xc3\xb6\xc3\x9f"
                                                   "e\n");
}

// Reading back must return exactly the value written, so the stored form round-trips.
void TestIniFile::writeReplacesOnlyThatLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    TempIni f(before);
    QVERIFY(f.isValid());
    QString error;
    QVERIFY2(f.ini.writeString(section, key, value, &error), qPrintable(error));
    QCOMPARE(f.bytes(), after);
    QCOMPARE(f.ini.readString(section, key, kDefault), value);
}

// Shows where a new section or key goes and which line ending it gets.
void TestIniFile::writeCreates_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file at all
    QTest::addColumn<QByteArray>("after");

    // Every row writes [Display] Brightness=5.
    QTest::newRow("file") << QByteArray() << native("[Display]\nBrightness=5\n");
    QTest::newRow("empty file") << QByteArray("") << native("[Display]\nBrightness=5\n");
    // A new section is appended after one blank line that separates it from the last.
    QTest::newRow("section after a blank line")
        << QByteArray("[a]\nx=1\n") << QByteArray("[a]\nx=1\n\n[Display]\nBrightness=5\n");
    // An existing blank line at the end is reused, not doubled.
    QTest::newRow("section after existing blank line")
        << QByteArray("[a]\nx=1\n\n") << QByteArray("[a]\nx=1\n\n[Display]\nBrightness=5\n");
    // The missing final newline is added first, then the blank line and the new section.
    QTest::newRow("section after last line without newline")
        << QByteArray("[a]\nx=1") << QByteArray("[a]\nx=1\n\n[Display]\nBrightness=5\n");
    // New lines take the file's own CRLF ending.
    QTest::newRow("section in CRLF file")
        << QByteArray("[a]\r\nx=1\r\n") << QByteArray("[a]\r\nx=1\r\n\r\n[Display]\r\nBrightness=5\r\n");
    // The key goes right after the section's last key line. The comment and blank line before
    // [Serial] stay with [Serial].
    QTest::newRow("key after the section's last key")
        << QByteArray("[display]\nMode=auto\n; about serial\n\n[Serial]\nPort=1\n")
        << QByteArray("[display]\nMode=auto\nBrightness=5\n; about serial\n\n[Serial]\nPort=1\n");
    // Trailing blank lines stay after the inserted key.
    QTest::newRow("key at the end of the last section")
        << QByteArray("[Display]\nMode=auto\n\n\n") << QByteArray("[Display]\nMode=auto\nBrightness=5\n\n\n");
    // In a section without keys, the key follows the header directly.
    QTest::newRow("key in a section without keys")
        << QByteArray("[Display]\n\n[Serial]\n") << QByteArray("[Display]\nBrightness=5\n\n[Serial]\n");
    // The header had no ending, so the line ending comes from the platform.
    QTest::newRow("key after header without newline")
        << QByteArray("[Display]") << native("[Display]\nBrightness=5\n");
    // A key above the first header is no key of [Display], so a new line is added under the
    // header.
    QTest::newRow("key before any section is not the key")
        << QByteArray("Brightness=1\n[Display]\n") << QByteArray("Brightness=1\n[Display]\nBrightness=5\n");
}

void TestIniFile::writeCreates()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    TempIni f(before);
    QVERIFY(f.isValid());
    QString error;
    QVERIFY2(f.ini.writeString(QStringLiteral("Display"), QStringLiteral("Brightness"), QStringLiteral("5"), &error),
             qPrintable(error));
    QCOMPARE(f.bytes(), after);
    QCOMPARE(f.ini.readInt(QStringLiteral("display"), QStringLiteral("brightness"), 0), 5);
}

// writeStrings finds the section without regard to case. It replaces a.caption on the line spelled
// A.Caption and appends new keys in the order given after the last key. A null QString is stored
// as an empty value.
void TestIniFile::writeStringsInOneRewrite()
{
    TempIni f("; header\n[Translations]\nA.Caption=old\n\n[Other]\nx=1\n", QStringLiteral("example.ini"));
    QVERIFY(f.isValid());
    QString error;
    QVERIFY2(f.ini.writeStrings(QStringLiteral("translations"),
                                {{QStringLiteral("a.caption"), QStringLiteral("new")},
                                 {QStringLiteral("B.Caption"), QStringLiteral("b")},
                                 {QStringLiteral("C.Hint"), QString()}},
                                &error),
             qPrintable(error));
    // The new keys sit before the blank line, leaving [Other] as it was.
    QCOMPARE(f.bytes(), QByteArray("; header\n[Translations]\nA.Caption=new\nB.Caption=b\nC.Hint=\n\n[Other]\nx=1\n"));

    // One bad entry refuses the whole batch, so nothing is written in part.
    QVERIFY(!f.ini.writeStrings(
        QStringLiteral("Translations"),
        {{QStringLiteral("D"), QStringLiteral("d")}, {QStringLiteral("E"), QStringLiteral("1\n2")}}, &error));
    // "1\n2" would split into two lines, so the batch is refused and the error names the file.
    QVERIFY(error.contains(nativeFullPath(f.path)));
    // D, though valid itself, was not written.
    QVERIFY(!f.ini.contains(QStringLiteral("Translations"), QStringLiteral("D")));
}

// update reads the listed keys, hands their current values to the edit, then applies what it
// returns. A nullopt value removes the key; a string writes it.
void TestIniFile::updateReadsAndWritesUnderOneLock()
{
    TempIni f("[System]\r\nCommPath=COM7\r\nkeep=1\r\n[Other]\r\nx=1\r\n");
    QVERIFY(f.isValid());
    IniFile::KeyValues seen;
    QString error;
    // Records what the edit received, then moves CommPath's value to a new key Saved and removes
    // CommPath.
    const auto edit = [&seen](const IniFile::KeyValues& current) {
        seen = current;
        return IniFile::KeyValues{{QStringLiteral("commpath"), std::nullopt},
                                  {QStringLiteral("Saved"), current.value(QStringLiteral("commpath"))}};
    };
    QVERIFY2(
        f.ini.update(QStringLiteral("system"), {QStringLiteral("commpath"), QStringLiteral("saved")}, edit, &error),
        qPrintable(error));
    // The file spells it CommPath; the lookup by "commpath" shows the name matched without regard
    // to case.
    QCOMPARE(seen.value(QStringLiteral("commpath")), std::optional<QString>(QStringLiteral("COM7")));
    // An absent key shows up as an empty optional, not as an empty string.
    QCOMPARE(seen.value(QStringLiteral("saved")), std::optional<QString>());
    // The CommPath line is gone, Saved is appended after keep=1, and the CRLF endings are kept.
    QCOMPARE(f.bytes(), QByteArray("[System]\r\nkeep=1\r\nSaved=COM7\r\n[Other]\r\nx=1\r\n"));

    // A change that would not read back refuses the whole edit.
    const QByteArray before = f.bytes();
    // The edit asks to remove keep and to write a value with a line break. Because the value
    // cannot be stored, nothing is applied, not even the removal.
    QVERIFY(!f.ini.update(
        QStringLiteral("system"), {},
        [](const IniFile::KeyValues&) {
            return IniFile::KeyValues{{QStringLiteral("keep"), std::nullopt},
                                      {QStringLiteral("bad"), QStringLiteral("1\n2")}};
        },
        &error));
    QVERIFY(error.contains(nativeFullPath(f.path)));
    QCOMPARE(f.bytes(), before);
}

// value doubles as the bool for bool rows: non-zero writes true.
void TestIniFile::writeIntAndBool_data()
{
    QTest::addColumn<bool>("isBool");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("int") << false << 42 << QByteArray("42");
    QTest::newRow("negative int") << false << -7 << QByteArray("-7");
    QTest::newRow("zero") << false << 0 << QByteArray("0");
    QTest::newRow("int min") << false << std::numeric_limits<int>::min() << QByteArray("-2147483648");
    // Booleans are stored as 1 and 0, which readBool reads back.
    QTest::newRow("true") << true << 1 << QByteArray("1");
    QTest::newRow("false") << true << 0 << QByteArray("0");
}

void TestIniFile::writeIntAndBool()
{
    QFETCH(bool, isBool);
    QFETCH(int, value);
    QFETCH(QByteArray, text);

    // "007" starts as a different spelling of a number, so the compare shows the line is rewritten
    // in canonical form.
    TempIni f("[s]\nk=007\n");
    QVERIFY(f.isValid());
    const QString s = QStringLiteral("s");
    const QString k = QStringLiteral("k");
    if (isBool) {
        QVERIFY(f.ini.writeBool(s, k, value != 0));
        // The read's default is the opposite of the expected result, so a fallback would fail the
        // compare.
        QCOMPARE(f.ini.readBool(s, k, value == 0), value != 0);
    } else {
        QVERIFY(f.ini.writeInt(s, k, value));
        // The default is value + 1, again different from the expected value, so only a real read
        // passes.
        QCOMPARE(f.ini.readInt(s, k, value + 1), value);
    }
    QCOMPARE(f.bytes(), "[s]\nk=" + text + "\n");
}

// Removing a key deletes just its line, ending included. Nothing else is touched, and nothing is
// created.
void TestIniFile::removeKey_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file at all
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after"); // null: still no file

    // "S" matches [s] and "k" matches "K=1"; the comment after it and k in [t] stay.
    QTest::newRow("only that line") << QByteArray("; c\r\n[s]\r\nj=0\r\nK=1\r\n; after\r\n\r\n[t]\r\nk=2\r\n") << "S"
                                    << "k" << QByteArray("; c\r\n[s]\r\nj=0\r\n; after\r\n\r\n[t]\r\nk=2\r\n");
    // Removes the first duplicate, so the second now reads as the key.
    QTest::newRow("first of duplicates") << QByteArray("[s]\nk=1\nk=2\n") << "s"
                                         << "k" << QByteArray("[s]\nk=2\n");
    // Without the key, the bytes stay as they were, missing final newline included.
    QTest::newRow("missing key leaves file as is") << QByteArray("[s]\r\nj=1") << "s"
                                                   << "k" << QByteArray("[s]\r\nj=1");
    // Removing from a missing file creates no file.
    QTest::newRow("missing file stays missing") << QByteArray() << "s"
                                                << "k" << QByteArray();
}

// Every row succeeds, including the ones where there is nothing to remove.
void TestIniFile::removeKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);

    TempIni f(before);
    QVERIFY(f.isValid());
    QString error;
    QVERIFY2(f.ini.removeKey(section, key, &error), qPrintable(error));
    // Checked separately because readBytes gives empty bytes for a missing file and for an empty
    // one.
    QCOMPARE(QFile::exists(f.path), !after.isNull());
    QCOMPARE(f.bytes(), after);
}

// A rewrite must leave the file's permissions as they were.
void TestIniFile::writeKeepsPermissions()
{
    TempIni f("[s]\nk=1\n");
    QVERIFY(f.isValid());
    const QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(f.path, perms));
    // Compared with what the system reports after setting, not with perms itself, so the check
    // holds where not every bit is stored.
    const QFileDevice::Permissions stored = QFile::permissions(f.path);

    QVERIFY(f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2));
    QCOMPARE(f.bytes(), QByteArray("[s]\nk=2\n"));
    QCOMPARE(QFile::permissions(f.path), stored);
}

// Each row would produce a file that reads back differently, so the write is refused and the file
// left as it was.
void TestIniFile::rejectsNamesAndValuesThatWouldNotReadBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // The line break would start a new line that reads as key b with value c.
    QTest::newRow("line break in value") << "s"
                                         << "k"
                                         << "a\nb=c";
    QTest::newRow("carriage return in value") << "s"
                                              << "k"
                                              << "a\rb";
    // Reading splits at the first '=', so "k=x=1" would come back as key k with value "x=1".
    QTest::newRow("'=' in key") << "s"
                                << "k=x"
                                << "1";
    // A key of only spaces trims to an empty name.
    QTest::newRow("empty key") << "s"
                               << " "
                               << "1";
    // The line would start with ';' and read as a comment.
    QTest::newRow("comment key") << "s"
                                 << ";k"
                                 << "1";
    QTest::newRow("']' in section") << "a]b"
                                    << "k"
                                    << "1";
    // The line break would end the header early and start a second one.
    QTest::newRow("line break in section") << "a\n[b"
                                           << "k"
                                           << "1";
}

// Refused, with the error naming the file by its full native path, and the bytes unchanged.
void TestIniFile::rejectsNamesAndValuesThatWouldNotReadBack()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QByteArray before("[s]\nk=1\n");
    TempIni f(before);
    QVERIFY(f.isValid());
    QString error;
    QVERIFY(!f.ini.writeString(section, key, value, &error));
    QVERIFY2(error.contains(nativeFullPath(f.path)), qPrintable(error));
    QCOMPARE(f.bytes(), before);
}

// Every writing operation must refuse a read-only file the same way.
void TestIniFile::readOnlyFileRefusesWrite_data()
{
    QTest::addColumn<QString>("operation");

    QTest::newRow("writeString") << "writeString";
    QTest::newRow("writeInt") << "writeInt";
    QTest::newRow("writeBool") << "writeBool";
    QTest::newRow("removeKey") << "removeKey";
}

// The file keeps CRLF endings and a comment, so any rewrite at all would show in the byte compare.
void TestIniFile::readOnlyFileRefusesWrite()
{
    QFETCH(QString, operation);

    const QByteArray before("; keep\r\n[s]\r\nk=1\r\n");
    TempIni f(before, QStringLiteral("vivizudu.ini"));
    QVERIFY(f.isValid());
    QVERIFY(QFile::setPermissions(f.path, kReadOnly));

    // Tests may run as root, who could write the file anyway.
    const QString s = QStringLiteral("s");
    const QString k = QStringLiteral("k");
    QString error;
    bool ok = true;
    if (operation == QLatin1String("writeString"))
        ok = f.ini.writeString(s, k, QStringLiteral("2"), &error);
    else if (operation == QLatin1String("writeInt"))
        ok = f.ini.writeInt(s, k, 2, &error);
    else if (operation == QLatin1String("writeBool"))
        ok = f.ini.writeBool(s, k, false, &error);
    else
        ok = f.ini.removeKey(s, k, &error);

    QVERIFY(!ok);
    // The message starts "Cannot write ", the full native path and ": ", followed by a reason.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write ") + nativeFullPath(f.path) + QStringLiteral(": ")),
             qPrintable(error));
    QCOMPARE(f.bytes(), before);
    // Apart from WriteUser, the permissions must still be the read-only set, so the write attempt
    // did not lift the protection.
    QCOMPARE(QFile::permissions(f.path) & ~QFileDevice::WriteUser, kReadOnly & ~QFileDevice::WriteUser);
    // Hidden entries are listed too, so no other file is left in the folder.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vivizudu.ini")});
}

// The parent folder does not exist. The write must fail and must not create the folder.
void TestIniFile::missingFolderRefusesWrite()
{
    TempIni f(QByteArray(), QStringLiteral("no-such-folder/vivizudu.ini"));
    QVERIFY(f.isValid());
    const QString folder = f.dir.filePath(QStringLiteral("no-such-folder"));
    QString error;
    QVERIFY(!f.ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("1"), &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write ") + nativeFullPath(f.path) + QStringLiteral(": ")),
             qPrintable(error));
    // The failed write left no folder behind.
    QVERIFY(!QFileInfo::exists(folder));

    // Without a file there is no key to remove, so that is not an error.
    QVERIFY(f.ini.removeKey(QStringLiteral("s"), QStringLiteral("k")));
    // removeKey also created nothing.
    QVERIFY(!QFileInfo::exists(folder));
}

// A folder at the file's path reads as no file, and a write is refused without touching the
// folder.
void TestIniFile::folderInPlaceOfFile()
{
    TempIni f;
    QVERIFY(f.isValid());
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sign.ini")));

    QCOMPARE(f.ini.readString(QStringLiteral("s"), QStringLiteral("k"), kDefault), kDefault);
    QString error;
    QVERIFY(!f.ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("1"), &error));
    QVERIFY2(error.contains(nativeFullPath(f.path)), qPrintable(error));
    QVERIFY(QFileInfo(f.path).isDir());
}

// Each setup with the answer isWritable must give and, for a refusal, the reason that follows the
// path in the message.
void TestIniFile::isWritableNeverChangesTheFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("reason");

    QTest::newRow("writable file") << "file" << true << "";
    QTest::newRow("read-only file") << "read-only" << false << "the file is read-only";
    QTest::newRow("folder in place of the file") << "folder" << false << "it is a folder";
    QTest::newRow("missing, folder writable") << "missing" << true << "";
    QTest::newRow("missing folder") << "no folder" << false << "the folder does not exist";
}

// A file the user protected stays as it is: nothing clears its mark.
void TestIniFile::isWritableNeverChangesTheFile()
{
    QFETCH(QString, setup);
    QFETCH(bool, writable);
    QFETCH(QString, reason);

    TempIni f;
    QVERIFY(f.isValid());
    QString path = f.path;
    if (setup == QLatin1String("file") || setup == QLatin1String("read-only"))
        writeBytes(path, "[s]\nk=1\n");
    if (setup == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, kReadOnly));
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sign.ini")));
    // Points into a folder that does not exist; f.ini still names sign.ini in the temporary folder
    // and is not used here.
    if (setup == QLatin1String("no folder"))
        path = f.dir.filePath(QStringLiteral("no-such-folder/sign.ini"));
    // Existence and permissions are taken before the call and compared after it, so asking must
    // change nothing.
    const QFileInfo before(path);
    const auto permissions = QFile::permissions(path);

    QString error;
    QCOMPARE(IniFile::isWritable(path, &error), writable);
    if (writable) {
        QVERIFY(error.isEmpty());
    } else {
        // A refusal message is "Cannot write <full native path>: <reason>".
        QCOMPARE(error, QStringLiteral("Cannot write %1: %2").arg(nativeFullPath(path), reason));
    }
    QCOMPARE(QFileInfo::exists(path), before.exists());
    QCOMPARE(QFile::permissions(path), permissions);
    // The mark was kept, so a real write still fails afterwards.
    if (setup == QLatin1String("read-only"))
        QVERIFY(!f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2));
}

// Each kind of path reads as empty and is refused for writing, with the reason that follows the
// path.
void TestIniFile::hostileFilesAreNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // The reason names the limit; the file is made one byte larger than
    // IniFileCache::kMaxFileSize.
    QTest::newRow("larger than the limit") << "large"
                                           << "it is larger than 4 MB";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
#ifdef Q_OS_UNIX
    // A symbolic link to /dev/zero, which never ends when read.
    QTest::newRow("link to an endless device") << "device"
                                               << "it is not a regular file";
    // A named pipe nobody writes to; opening it to read would block.
    QTest::newRow("pipe without a writer") << "pipe"
                                           << "it is not a regular file";
#endif
}

// What is not a configuration of ours reads as empty, says why and is never
// replaced: not hanging on a pipe, not reading a device without end.
void TestIniFile::hostileFilesAreNotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    TempIni f;
    QVERIFY(f.isValid());
    if (kind == QLatin1String("large")) {
        writeBytes(f.path, "[s]\nk=1\n");
        QFile file(f.path);
        // Grows the valid file past the limit, so only its size can cause the refusal.
        QVERIFY(file.resize(IniFileCache::kMaxFileSize + 1));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("sign.ini")));
    } else if (kind == QLatin1String("device")) {
        // QFile::link makes a symbolic link on Unix, which is the only place this row exists.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), f.path));
    } else {
#ifdef Q_OS_UNIX
        // Mode 0600 gives the owner read and write. Elsewhere the device and pipe rows are not
        // added, so this branch is not reached there.
        QCOMPARE(::mkfifo(QFile::encodeName(f.path).constData(), 0600), 0);
#endif
    }
    // Snapshot of the path, so the checks below can show it was not replaced.
    const QFileInfo before(f.path);

    // Reads fall back to the default rather than hanging or failing.
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 0);
    QVERIFY(f.ini.sections().isEmpty());
    QString error;
    // checkReadable gives the reason that the plain reads hide.
    QVERIFY(!f.ini.checkReadable(&error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot read %1: %2").arg(nativeFullPath(f.path), reason)),
             qPrintable(error));

    error.clear();
    // The write is refused with the same reason as the read.
    QVERIFY(!f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write %1: %2").arg(nativeFullPath(f.path), reason)),
             qPrintable(error));
    const QFileInfo after(f.path);
    // A link stays a link, a folder a folder, and the size is unchanged, so nothing replaced what
    // was there.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());

    // A missing file is no error: it reads as empty.
    QVERIFY(IniFile(f.dir.filePath(QStringLiteral("missing.ini"))).checkReadable());
}

// A lock held by someone else makes the write fail. Once it is released the write succeeds and
// leaves no lock file.
void TestIniFile::writeWaitsForTheLock()
{
    const QByteArray before("[s]\nk=1\n");
    TempIni f(before);
    QVERIFY(f.isValid());
    // With zero timeout the write gives up at once instead of waiting for the other holder.
    IniFile::setLockTimeout(0);

    {
        // Another program in the middle of its own write.
        QLockFile other(IniFile::lockPath(f.path));
        QVERIFY(other.tryLock(0));
        QString error;
        // The error names both the file and the lock file, and the file keeps its bytes.
        QVERIFY(!f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write ") + nativeFullPath(f.path)), qPrintable(error));
        QVERIFY2(error.contains(nativeFullPath(IniFile::lockPath(f.path))), qPrintable(error));
        // At the end of this block the QLockFile is destroyed, which releases the lock.
        QCOMPARE(f.bytes(), before);
    }

    QString error;
    // With the lock free, the same write now succeeds.
    QVERIFY2(f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2, &error), qPrintable(error));
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 2);
    // The writer removed its own lock file afterwards.
    QVERIFY(!QFile::exists(IniFile::lockPath(f.path)));
}

// leaveLockOfDeadProcess puts a lock at lockPath. Even with zero timeout the write succeeds, so
// that lock is taken over without waiting, and it is gone afterwards.
void TestIniFile::lockOfADeadWriterIsTakenOver()
{
    TempIni f("[s]\nk=1\n");
    QVERIFY(f.isValid());
    leaveLockOfDeadProcess(IniFile::lockPath(f.path));
    IniFile::setLockTimeout(0);

    QString error;
    QVERIFY2(f.ini.writeInt(QStringLiteral("s"), QStringLiteral("k"), 2, &error), qPrintable(error));
    QCOMPARE(f.ini.readInt(QStringLiteral("s"), QStringLiteral("k"), 0), 2);
    QVERIFY(!QFile::exists(IniFile::lockPath(f.path)));
}

// Creates a QCoreApplication, with no GUI, and runs every test slot of TestIniFile.
QTEST_GUILESS_MAIN(TestIniFile)

#include "TestIniFile.moc"
