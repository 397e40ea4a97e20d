// Bitmap files and their conversion into the bytes a sign receives: the
// 4-bit file layout, reading, the page count, the strips and the red threshold.

#include "BitmapFile.h"
#include "RenderFamily.h"
#include "SignBitmap.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bitmaps here use only black and pure red, so a lit dot is unambiguous.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

// Reads a little-endian 32-bit field. The top byte is widened to quint32 before the shift by 24,
// so the result stays unsigned.
quint32 le32(const QByteArray& bytes, int at)
{
    return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16 |
           quint32(quint8(bytes[at + 3])) << 24;
}

// Reads a little-endian 16-bit field from two bytes.
quint16 le16(const QByteArray& bytes, int at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

} // namespace

class TestSignBitmap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourBitFileLayout();
    void fourBitFileReadsBackThroughQt();
    void rewriteOverLongerFile();
    void writeErrorsNameTheFile_data();
    void writeErrorsNameTheFile();
    void readErrorsNameTheFile_data();
    void readErrorsNameTheFile();

    void byteCountAndPageCount_data();
    void byteCountAndPageCount();
    void stripsAndBitOrder_data();
    void stripsAndBitOrder();
    void redThreshold_data();
    void redThreshold();
    void indexedFileGivesSameBytesAsImage();
    void unsendableSizesAreRefused_data();
    void unsendableSizesAreRefused();
    void pagesAsTheTransferCutsThem();
    void emptyPanelIsOnePageOfTheFamily_data();
    void emptyPanelIsOnePageOfTheFamily();
};

// At 4 bits a dot, 9 dots take 36 bits, which round up to 5 bytes and are then padded to the
// 4-byte row multiple of 8. Red, white and black land on three different palette indices.
void TestSignBitmap::fourBitFileLayout()
{
    // 9 dots wide: 36 bits per row, padded to 8 bytes.
    QImage image = blank(9, 2);
    image.setPixel(0, 0, kRed);
    image.setPixel(8, 0, kRed);
    image.setPixel(1, 1, qRgb(0xFF, 0xFF, 0xFF));
    const QByteArray bytes = BitmapFile::encode4Bit(image);

    // 14-byte file header, 40-byte info header, then 16 palette entries of 4 bytes each: the
    // pixels start at 118.
    const int offset = 14 + 40 + 64;
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(le32(bytes, 2), quint32(offset + 2 * 8)); // file size
    QCOMPARE(le32(bytes, 10), quint32(offset));
    QCOMPARE(le32(bytes, 14), 40u);
    QCOMPARE(le32(bytes, 18), 9u);
    QCOMPARE(le32(bytes, 22), 2u); // positive: bottom-up
    QCOMPARE(le16(bytes, 26), quint16(1));
    QCOMPARE(le16(bytes, 28), quint16(4));
    QCOMPARE(le32(bytes, 30), 0u); // uncompressed
    // The field at 46 is the palette's colour count, all 16 entries.
    QCOMPARE(le32(bytes, 46), 16u);
    // Palette entries are blue, green, red, 0: black first, red ninth.
    QCOMPARE(bytes.mid(54, 4), QByteArray::fromHex("00000000"));
    QCOMPARE(bytes.mid(54 + 9 * 4, 4), QByteArray::fromHex("0000FF00"));
    QCOMPARE(bytes.mid(54 + 15 * 4, 4), QByteArray::fromHex("FFFFFF00"));
    // The bottom row comes first; the left pixel of a byte is its high nibble.
    QCOMPARE(bytes.mid(offset, 8), QByteArray::fromHex("0F00000000000000"));
    // Top row: red is index 9, so dot 0 gives 90 in byte 0 and dot 8 gives 90 in the high nibble
    // of byte 4.
    QCOMPARE(bytes.mid(offset + 8, 8), QByteArray::fromHex("9000000090000000"));
}

void TestSignBitmap::fourBitFileReadsBackThroughQt()
{
    // Each of the 16 palette colours is placed on its own dot. Reading the file back must return
    // every colour unchanged.
    QImage image = blank(50, 16);
    for (int i = 0; i < 16; ++i)
        image.setPixel(i * 3, i, BitmapFile::kPalette[i]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    QString error;
    QVERIFY2(BitmapFile::write4Bit(path, image, &error), qPrintable(error));
    const QImage back = BitmapFile::read(path, &error);
    QVERIFY2(!back.isNull(), qPrintable(error));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), image);
}

void TestSignBitmap::rewriteOverLongerFile()
{
    // Written in place: a narrower bitmap must not keep the old file's tail.
    QTemporaryDir dir;
    // The first write is 1104 dots wide, far longer than the 48-dot rewrite that follows.
    const QString path = dir.filePath(QStringLiteral("Texte.0_1_XA0.bmp"));
    QString error;
    QVERIFY(BitmapFile::rewrite4Bit(path, blank(1104, 16), &error));
    QImage narrow = blank(48, 16);
    narrow.setPixel(47, 15, kRed);
    QVERIFY2(BitmapFile::rewrite4Bit(path, narrow, &error), qPrintable(error));
    // The size must match the narrow encoding exactly, with no leftover bytes from the wider file.
    QCOMPARE(QFileInfo(path).size(), BitmapFile::encode4Bit(narrow).size());
    QCOMPARE(BitmapFile::read(path, &error).convertToFormat(QImage::Format_RGB32), narrow);
}

void TestSignBitmap::writeErrorsNameTheFile_data()
{
    // Both write4Bit and rewrite4Bit run, one row each.
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("atomic") << false;
    QTest::newRow("in place") << true;
}

void TestSignBitmap::writeErrorsNameTheFile()
{
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    // The two parent folders do not exist, so either write must fail.
    const QString path = dir.filePath(QStringLiteral("missing/folder/a.bmp"));
    QString error;
    const bool written = inPlace ? BitmapFile::rewrite4Bit(path, blank(48, 16), &error)
                                 : BitmapFile::write4Bit(path, blank(48, 16), &error);
    QVERIFY(!written);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
}

void TestSignBitmap::readErrorsNameTheFile_data()
{
    // An empty reason matches any error, because contains() of an empty string is true. Only the
    // path is then checked.
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("no such file");
    QTest::newRow("not a bitmap") << QByteArray("hello, this is text") << QString();
    QByteArray truncated = BitmapFile::encode4Bit(blank(48, 16));
    // Cutting the file at 60 bytes keeps the headers but stops inside the palette, before any
    // pixels.
    truncated.truncate(60);
    QTest::newRow("cut short") << truncated << QString();
}

void TestSignBitmap::readErrorsNameTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Texte.0_1_XA0.bmp"));
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString error;
    QVERIFY(BitmapFile::read(path, &error).isNull());
    QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
    error.clear();
    // fromFile reports the failure with an empty result and an error that also names the file.
    QVERIFY(SignBitmap::fromFile(path, &error).isEmpty());
    QVERIFY2(error.contains(path), qPrintable(error));
}

void TestSignBitmap::byteCountAndPageCount_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("size");
    // 48 x 16 gives 6 strips x 16 rows. 192 x 32 gives 24 strips x 32 rows, and with 96-dot pages
    // at 32 rows that is 2 pages.
    QTest::newRow("one panel 48 x 16") << 48 << 16 << 1 << 1 + 6 * 16;
    QTest::newRow("three panels 144 x 16") << 144 << 16 << 3 << 289;
    QTest::newRow("72 x 24") << 72 << 24 << 1 << 1 + 9 * 24;
    QTest::newRow("two pages of 96 x 32") << 192 << 32 << 2 << 1 + 24 * 32;
    // Whole pages counted, whole strips converted: the rest is dropped.
    QTest::newRow("100 x 16") << 100 << 16 << 2 << 1 + 12 * 16;
}

void TestSignBitmap::byteCountAndPageCount()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pages);
    QFETCH(int, size);
    QString error;
    const QByteArray bytes = SignBitmap::fromImage(blank(width, height), &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    QCOMPARE(bytes.size(), size);
    QCOMPARE(SignBitmap::pageCount(bytes), pages);
    // For a blank image, every byte except the page count is zero.
    QCOMPARE(bytes.count('\0'), size - 1);
}

void TestSignBitmap::stripsAndBitOrder_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // A dot at (x, y) lands at 1 + (x / 8) x 16 + y, as bit 0x80 >> (x % 8). For (9,1) that is 1 +
    // 16 + 1 = 18, with value 0x40.
    QTest::addColumn<int>("position"); // of the byte, the page count at 0
    QTest::addColumn<int>("value");
    QTest::newRow("top left") << 0 << 0 << 1 << 0x80;
    QTest::newRow("right end of the first strip") << 7 << 0 << 1 << 0x01;
    QTest::newRow("first strip, bottom row") << 0 << 15 << 16 << 0x80;
    QTest::newRow("second strip, second row") << 9 << 1 << 1 + 16 + 1 << 0x40;
    QTest::newRow("last strip, last row") << 143 << 15 << 288 << 0x01;
}

void TestSignBitmap::stripsAndBitOrder()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, position);
    QFETCH(int, value);
    QImage image = blank(144, 16);
    image.setPixel(x, y, kRed);
    QString error;
    const QByteArray bytes = SignBitmap::fromImage(image, &error);
    QCOMPARE(bytes.size(), 289);
    QCOMPARE(int(quint8(bytes.at(0))), 3);
    QCOMPARE(int(quint8(bytes.at(position))), value);
    // Exactly one byte besides the page count is non-zero.
    QCOMPARE(bytes.count('\0'), 289 - 2);
}

void TestSignBitmap::redThreshold_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<bool>("on");
    // The red channel alone decides: green and blue at 255 do not light a dot whose red is 159.
    QTest::newRow("red 159") << qRgb(159, 0, 0) << false;
    QTest::newRow("red 160") << qRgb(160, 0, 0) << true;
    QTest::newRow("red 159, green and blue full") << qRgb(159, 255, 255) << false;
    QTest::newRow("white") << qRgb(255, 255, 255) << true;
    QTest::newRow("dark red of the palette") << BitmapFile::kPalette[1] << false;
    QTest::newRow("light grey of the palette") << BitmapFile::kPalette[7] << true;
}

void TestSignBitmap::redThreshold()
{
    QFETCH(QRgb, colour);
    QFETCH(bool, on);
    QImage image = blank(48, 16);
    image.setPixel(0, 0, colour);
    QString error;
    // Byte 1 holds dot (0,0) as its high bit.
    QCOMPARE(quint8(SignBitmap::fromImage(image, &error).at(1)), quint8(on ? 0x80 : 0));
    // The same image saved by Qt as a 24-bit file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(image.save(path, "BMP"));
    // A 24-bit file saved by Qt must be thresholded the same way as the image in memory.
    QCOMPARE(quint8(SignBitmap::fromFile(path, &error).at(1)), quint8(on ? 0x80 : 0));
}

void TestSignBitmap::indexedFileGivesSameBytesAsImage()
{
    // A 4-bit file loads as an indexed image, converted by its own path.
    QImage image = blank(144, 16);
    // A fixed seed keeps the random picture the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 144; ++x)
            image.setPixel(x, y, BitmapFile::kPalette[random.bounded(16)]);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    QString error;
    QVERIFY(BitmapFile::write4Bit(path, image, &error));
    // The 4-bit file reads back as Format_Indexed8, so fromFile converts it through the indexed
    // path. That path must agree with the RGB32 one.
    QCOMPARE(BitmapFile::read(path, &error).format(), QImage::Format_Indexed8);
    const QByteArray fromFile = SignBitmap::fromFile(path, &error);
    QCOMPARE(fromFile.size(), 289);
    QCOMPARE(fromFile, SignBitmap::fromImage(image, &error));
}

void TestSignBitmap::unsendableSizesAreRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("accepted");
    // 47 dots do not fill a single 48-dot page. 255 pages fit in the page-count byte and 256 do
    // not.
    QTest::newRow("narrower than a page") << 47 << false;
    QTest::newRow("255 pages") << 255 * 48 << true;
    QTest::newRow("256 pages") << 256 * 48 << false;
}

void TestSignBitmap::unsendableSizesAreRefused()
{
    QFETCH(int, width);
    QFETCH(bool, accepted);
    QString error;
    const QByteArray bytes = SignBitmap::fromImage(blank(width, 16), &error);
    QCOMPARE(!bytes.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(error.contains(QStringLiteral("%1 x 16").arg(width)), qPrintable(error));
}

void TestSignBitmap::pagesAsTheTransferCutsThem()
{
    QImage image = blank(144, 16);
    // Dot 48 is the first dot of the second page, so it is the first byte of page 1.
    image.setPixel(48, 0, kRed); // first dot of page 1
    QString error;
    const QByteArray bytes = SignBitmap::fromImage(image, &error);
    // page() returns the n-th slice of the given size after the count byte. A page past the last
    // one is empty.
    QCOMPARE(SignBitmap::page(bytes, 0, 96), QByteArray(96, '\0'));
    QCOMPARE(SignBitmap::page(bytes, 1, 96).at(0), char(0x80));
    QCOMPARE(SignBitmap::page(bytes, 2, 96).size(), 96);
    QVERIFY(SignBitmap::page(bytes, 3, 96).isEmpty());
    // A 48 x 16 grid sent to a family of 384-byte pages: the bytes that exist.
    const QByteArray small = SignBitmap::fromImage(blank(48, 16), &error);
    // The slice is cut short at the end of the data: 96 bytes exist, not 384.
    QCOMPARE(SignBitmap::page(small, 0, 384).size(), 96);
}

void TestSignBitmap::emptyPanelIsOnePageOfTheFamily_data()
{
    // One row per family in the table.
    QTest::addColumn<QString>("family");
    for (const RenderFamily& family : RenderFamily::all())
        QTest::newRow(qPrintable(family.code)) << family.code;
}

void TestSignBitmap::emptyPanelIsOnePageOfTheFamily()
{
    // A panel converts to exactly one page of the size the transfer cuts by.
    QFETCH(QString, family);
    const RenderFamily& f = *RenderFamily::find(family);
    QString error;
    // One blank panel makes exactly one page. For example, XA5 at 96 x 32 gives 12 strips x 32 =
    // 384 bytes.
    const QByteArray bytes = SignBitmap::fromImage(blank(f.panelWidth, f.panelHeight), &error);
    QCOMPARE(SignBitmap::pageCount(bytes), 1);
    QCOMPARE(bytes.size(), 1 + RenderFamily::pageSizeOf(family));
}

QTEST_MAIN(TestSignBitmap)
#include "TestSignBitmap.moc"
