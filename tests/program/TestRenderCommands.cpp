// crossctl render and bytes: what a technician sees of the bitmaps and the
// bytes a sign receives, through the real program.

#include "BitmapFile.h"

#include "support/ProcessText.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one crossctl run. The status stays -1 when the run timed out or did not exit
// normally, so a test that expects 0 or 2 fails on it.
struct Result
{
    int status = -1;
    QString out;
    QString err;
};

// Starts crossctl from CROSS_BIN_DIR and waits up to 60 seconds. On a timeout it returns a default
// Result: status -1 and both texts empty. The exit code counts only after a normal exit, so a
// crash also reads as -1.
Result crossctl(const QStringList& arguments)
{
    QProcess process;
    process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            processText(process.readAllStandardOutput()), processText(process.readAllStandardError())};
}

// The bytes printed by "crossctl bytes": hexadecimal pairs, a line per strip.
QByteArray printedBytes(const QString& out)
{
    // simplified() turns line breaks into single spaces, and removing the spaces leaves one hex
    // string. For example "01\n00 00" becomes "010000", which decodes to the bytes 01 00 00.
    return QByteArray::fromHex(out.simplified().remove(QLatin1Char(' ')).toLatin1());
}

// An all-black RGB32 image, so the only lit dots are the pixels a test sets.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

} // namespace

class TestRenderCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyTextIsOneBlackPanel();
    void bytesOfAThreePageBitmap();
    void redThresholdOfAnyBitmap();
    void text2LinesGetLeadingSpaces();
    void renderedFamilyAndSize();
    void wideTextForASmallSign();
    void errors_data();
    void errors();

private:
    // One temporary folder shared by every test function. The file names differ per test, so
    // earlier outputs do not collide.
    QTemporaryDir m_dir;
};

// XC2 draws an empty text as one 72 x 24 panel. That is 72 / 8 = 9 strips of 24 rows, so the bytes
// are the page count 01 followed by 216 zero bytes.
void TestRenderCommands::emptyTextIsOneBlackPanel()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.bmp"));
    const Result render = crossctl({"render", "--family", "XC2", "", path});
    QVERIFY2(render.status == 0, qPrintable(render.err));
    QVERIFY2(render.out.contains(QStringLiteral("72 x 24")), qPrintable(render.out));
    const Result bytes = crossctl({"bytes", path});
    QVERIFY2(bytes.status == 0, qPrintable(bytes.err));
    // The page count, then one line per strip of 8 columns.
    const QStringList lines = bytes.out.trimmed().split(QLatin1Char('\n'));
    // One line for the page count plus one line for each of the 9 strips.
    QCOMPARE(lines.size(), 1 + 9);
    QCOMPARE(lines.first(), QStringLiteral("01"));
    QCOMPARE(printedBytes(bytes.out), QByteArray(1, '\1') + QByteArray(9 * 24, '\0'));
}

void TestRenderCommands::bytesOfAThreePageBitmap()
{
    // At 16 rows a page is 48 dots wide, so 144 dots make 3 pages and 18 strips of 16 bytes: 288
    // bytes plus the count gives 289. Dot (0,0) is the high bit of the first byte. Dot (143,15) is
    // the low bit of the last byte.
    QImage image = blank(144, 16);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(143, 15, qRgb(255, 0, 0));
    const QString path = m_dir.filePath(QStringLiteral("three.bmp"));
    QString error;
    QVERIFY(BitmapFile::write4Bit(path, image, &error));
    const Result result = crossctl({"bytes", path});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QByteArray bytes = printedBytes(result.out);
    QCOMPARE(bytes.size(), 289);
    QCOMPARE(bytes.at(0), char(3));
    QCOMPARE(bytes.at(1), char(0x80));
    QCOMPARE(bytes.at(288), char(0x01));
}

void TestRenderCommands::redThresholdOfAnyBitmap()
{
    // A 24-bit file as another program writes it.
    QImage image = blank(48, 16);
    // A red value of 159 stays off and 160 lights. Only dot 1 is lit, and it is the second bit of
    // the first strip's first row, so the bytes start with 01 40.
    image.setPixel(0, 0, qRgb(159, 0, 0));
    image.setPixel(1, 0, qRgb(160, 0, 0));
    const QString path = m_dir.filePath(QStringLiteral("threshold.bmp"));
    QVERIFY(image.save(path, "BMP"));
    const Result result = crossctl({"bytes", path});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(printedBytes(result.out).mid(0, 2), QByteArray::fromHex("0140"));
}

void TestRenderCommands::text2LinesGetLeadingSpaces()
{
    // "AB" and "ABC" start after three spaces of 6 columns: the A in the
    // third strip, its left leg at column 18.
    for (const QString& text : {QStringLiteral("AB"), QStringLiteral("ABC")}) {
        const QString path = m_dir.filePath(text + QStringLiteral(".bmp"));
        // --text2 draws with the dot font on one 48 x 16 panel: 1 + 6 strips x 16 rows = 97 bytes.
        const Result render = crossctl({"render", "--family", "XA0", "--text2", text, path});
        QVERIFY2(render.status == 0, qPrintable(render.err));
        const QByteArray bytes = printedBytes(crossctl({"bytes", path}).out);
        QCOMPARE(bytes.size(), 97);
        // Bytes 1 to 32 are strips 0 and 1 (columns 0 to 15). They are blank because the text
        // begins at column 18.
        QCOMPARE(bytes.mid(1, 32), QByteArray(32, '\0'));
        // These are the first seven rows of the third strip, which covers columns 16 to 23. 0x1c
        // lights columns 19 to 21, 0x22 lights the legs at columns 18 and 22, and 0x3e (columns 18
        // to 22) is the crossbar.
        QCOMPARE(bytes.mid(33, 7).toHex(), QByteArray("1c22223e222222"));
    }
}

void TestRenderCommands::renderedFamilyAndSize()
{
    const QString path = m_dir.filePath(QStringLiteral("styled.bmp"));
    const Result result =
        crossctl({"render", "--family", "XA5", "--size", "17", "--italic", "--underline", "Pharmacie de garde", path});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QString error;
    const QImage image = BitmapFile::read(path, &error);
    // An XA5 panel is 96 x 32, so the bitmap's width is a whole number of 96-dot panels, and the
    // printed size repeats the file's real width.
    QCOMPARE(image.height(), 32);
    QCOMPARE(image.width() % 96, 0);
    QVERIFY(result.out.contains(QStringLiteral("%1 x 32").arg(image.width())));
}

void TestRenderCommands::wideTextForASmallSign()
{
    // With a small sign among the targets the 48-dot families refuse a text
    // over 720 dots, and the XC families cut it there.
    const QString text = QStringLiteral("Pharmacie de garde ouverte jour et nuit ").repeated(5);
    const QString path = m_dir.filePath(QStringLiteral("wide.bmp"));
    // With --small-sign, XA0 refuses the text: exit status 2, a message naming 720, and no output
    // file left behind.
    const Result refused = crossctl({"render", "--family", "XA0", "--small-sign", text, path});
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("720")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(path));
    // The same text without --small-sign is accepted for XA0.
    const Result large = crossctl({"render", "--family", "XA0", text, path});
    QCOMPARE(large.status, 0);
    const Result cut = crossctl({"render", "--family", "XC4", "--small-sign", text, path});
    QCOMPARE(cut.status, 0);
    QVERIFY2(cut.out.contains(QStringLiteral("cut to the first")), qPrintable(cut.out));
    QString error;
    // The cut text is narrower than 720 dots. Padding it to whole 72-dot panels adds at most one
    // panel.
    QVERIFY(BitmapFile::read(path, &error).width() <= 720 + 72);
}

void TestRenderCommands::errors_data()
{
    // Each row gives the arguments and a piece of text that stderr must contain.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errHas");
    const QString out = m_dir.filePath(QStringLiteral("error.bmp"));
    const QString missing = m_dir.filePath(QStringLiteral("missing.bmp"));
    QTest::newRow("no family") << QStringList{"render", "Garde", out} << "usage";
    QTest::newRow("unknown family") << QStringList{"render", "--family", "XB2", "Garde", out} << "XA0 XA1";
    QTest::newRow("bad size") << QStringList{"render", "--family", "XA0", "--size", "10", "Garde", out} << "--size";
    QTest::newRow("no output") << QStringList{"render", "--family", "XA0", "Garde"} << "usage";
    QTest::newRow("unknown option") << QStringList{"render", "--family", "XA0", "--huge", "Garde", out} << "--huge";
    QTest::newRow("text2 accent") << QStringList{"render", "--family", "XA0", "--text2", "Caf\u00E9", out} << "\u00E9";
    QTest::newRow("text2 hyphen") << QStringList{"render", "--family", "XA0", "--text2", "A-B", out} << "-";
    QTest::newRow("text2 nine characters")
        << QStringList{"render", "--family", "XA0", "--text2", "ABCDEFGHI", out} << "8 characters";
    QTest::newRow("text2 three lines") << QStringList{"render", "--family", "XA0", "--text2", "A\nB\nC", out}
                                       << "2 lines";
    QTest::newRow("text2 with a size") << QStringList{"render", "--family", "XA0", "--text2", "--bold", "A", out}
                                       << "no size or style";
    // The folder "no" does not exist. The expected message shows the path with native separators.
    QTest::newRow("unwritable output") << QStringList{"render", "--family", "XA0", "A", m_dir.filePath("no/a.bmp")}
                                       << QDir::toNativeSeparators(m_dir.filePath("no/a.bmp"));
    // The error names the missing file exactly as it was passed.
    QTest::newRow("missing bitmap") << QStringList{"bytes", missing} << missing;
    QTest::newRow("bytes without file") << QStringList{"bytes"} << "usage";
    QTest::newRow("bytes of a folder") << QStringList{"bytes", m_dir.path()} << "it is a folder";
    QTest::newRow("family given twice") << QStringList{"render", "--family", "XA0", "--family", "XC1", "A", out}
                                        << "--family is given twice";
}

// Every case here must exit with status 2, explain itself on stderr and print nothing on stdout.
void TestRenderCommands::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, errHas);
    const Result result = crossctl(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(errHas), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

QTEST_MAIN(TestRenderCommands)
#include "TestRenderCommands.moc"
