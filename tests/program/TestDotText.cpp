// Text2 items: the dot font's three glyph sets, the centring of the lines,
// the layout of each family and the exact dots of small cases.

#include "BitmapFile.h"
#include "DotFont.h"
#include "RenderFamily.h"
#include "SignBitmap.h"
#include "Text2Renderer.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The 62 letters and digits that every glyph set must draw.
const QString kGlyphCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

// Bounding box of the lit pixels. The start values let the first red pixel set all four bounds,
// and any() is false while nothing is found.
struct Ink
{
    int left = INT_MAX;
    int right = -1;
    int top = INT_MAX;
    int bottom = -1;
    bool any() const { return right >= 0; }
};

// Where the red dots of a band of rows lie.
Ink inkOf(const QImage& image, int firstRow, int lastRow)
{
    // Scans rows firstRow to lastRow inclusive over the full width. A pixel of any colour but
    // black or red returns a fresh Ink, so any() then fails the caller's check.
    Ink ink;
    for (int y = firstRow; y <= lastRow; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == qRgb(0, 0, 0))
                continue;
            if (c != qRgb(255, 0, 0))
                return {}; // only black and red are drawn
            ink.left = qMin(ink.left, x);
            ink.right = qMax(ink.right, x);
            ink.top = qMin(ink.top, y);
            ink.bottom = qMax(ink.bottom, y);
        }
    }
    return ink;
}

} // namespace

class TestDotText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coveredCharacters_data();
    void coveredCharacters();
    void glyphSetsAreComplete_data();
    void glyphSetsAreComplete();
    void shapeOfA();

    void centring_data();
    void centring();
    void keptText_data();
    void keptText();

    void layoutOfEachFamily_data();
    void layoutOfEachFamily();
    void exactDotsOfAB();
    void charactersWithoutGlyphDrawNothing();
    void longLinesAreClippedAtTheGrid_data();
    void longLinesAreClippedAtTheGrid();
};

// covered tells whether the dot font draws the character; typed tells whether a line field takes
// it.
void TestDotText::coveredCharacters_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("covered");
    QTest::addColumn<bool>("typed"); // taken by a line field
    QTest::newRow("A") << QChar('A') << true << true;
    QTest::newRow("z") << QChar('z') << true << true;
    QTest::newRow("0") << QChar('0') << true << true;
    QTest::newRow("space") << QChar(' ') << true << true;
    QTest::newRow("e acute") << QChar(0xE9) << false << false;
    QTest::newRow("hyphen") << QChar('-') << false << false;
    QTest::newRow("full stop") << QChar('.') << false << false;
    // Backspace, enter and delete are taken by the field although they draw nothing.
    QTest::newRow("backspace") << QChar(8) << false << true;
    QTest::newRow("enter") << QChar(13) << false << true;
    QTest::newRow("del") << QChar(127) << false << true;
}

void TestDotText::coveredCharacters()
{
    QFETCH(QChar, c);
    QFETCH(bool, covered);
    QFETCH(bool, typed);
    QCOMPARE(DotFont::covers(c), covered);
    QCOMPARE(Text2Renderer::acceptsTyped(c), typed);
}

// A 5 × 7 glyph may use all 5 columns, while 8 × 8 glyphs keep their eighth column blank to
// separate them from the next.
void TestDotText::glyphSetsAreComplete_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("inkColumns"); // columns a glyph may use; the rest separate glyphs
    QTest::newRow("5 x 7") << int(DotFont::GlyphSet::Dots5x7) << 5 << 7 << 5;
    QTest::newRow("first 8 x 8") << int(DotFont::GlyphSet::First8x8) << 8 << 8 << 7;
    QTest::newRow("second 8 x 8") << int(DotFont::GlyphSet::Second8x8) << 8 << 8 << 7;
}

void TestDotText::glyphSetsAreComplete()
{
    // Every letter and digit has a glyph of its own inside its cell, and the
    // space has none: a sheet block out of place would show here.
    QFETCH(int, set);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, inkColumns);
    // The set travels as an int in the data column and is cast back here.
    const DotFont& font = DotFont::glyphSet(DotFont::GlyphSet(set));
    QCOMPARE(font.cellWidth(), width);
    QCOMPARE(font.cellHeight(), height);
    QSet<QString> pictures;
    for (const QChar c : kGlyphCharacters) {
        // The picture is a string of rows, with '#' for a lit dot.
        const QString picture = font.picture(c);
        QVERIFY2(picture.contains(QLatin1Char('#')), qPrintable(QStringLiteral("no glyph for %1").arg(c)));
        QVERIFY2(!pictures.contains(picture), qPrintable(QStringLiteral("%1 repeats a glyph").arg(c)));
        pictures.insert(picture);
        // Columns from inkColumns to the cell edge must be blank; for the 5 × 7 set this loop
        // checks no column.
        for (int row = 0; row < height; ++row) {
            for (int column = inkColumns; column < width; ++column)
                QVERIFY2(!font.dot(c, column, row), qPrintable(QStringLiteral("%1 touches its neighbour").arg(c)));
        }
    }
    QVERIFY(!font.picture(QLatin1Char(' ')).contains(QLatin1Char('#')));
    // An uncovered character gives a picture with no lit dot.
    QVERIFY(!font.picture(QChar(0xE9)).contains(QLatin1Char('#')));
}

void TestDotText::shapeOfA()
{
    // A rounded arch with the crossbar on the fourth row; in the first 8 x 8
    // set the same shape one dot in from the left and one row down.
    const QString a5x7 = QStringLiteral(".###.\n"
                                        "#...#\n"
                                        "#...#\n"
                                        "#####\n"
                                        "#...#\n"
                                        "#...#\n"
                                        "#...#\n");
    // Each row of the picture ends in '\n', the last one included.
    QCOMPARE(DotFont::glyphSet(DotFont::GlyphSet::Dots5x7).picture(QLatin1Char('A')), a5x7);
    const QString a8x8 = QStringLiteral("........\n"
                                        "..###...\n"
                                        ".#...#..\n"
                                        ".#...#..\n"
                                        ".#####..\n"
                                        ".#...#..\n"
                                        ".#...#..\n"
                                        ".#...#..\n");
    QCOMPARE(DotFont::glyphSet(DotFont::GlyphSet::First8x8).picture(QLatin1Char('A')), a8x8);
}

// The expected counts fit (9 − length) / 2 rounded down, never below 0: one character gives 4,
// three give 3 and eight give 0.
void TestDotText::centring_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("spaces");
    QTest::newRow("empty") << QString() << 4;
    QTest::newRow("1") << QStringLiteral("A") << 4;
    QTest::newRow("2") << QStringLiteral("AB") << 3;
    QTest::newRow("3") << QStringLiteral("ABC") << 3;
    QTest::newRow("4") << QStringLiteral("ABCD") << 2;
    QTest::newRow("7") << QStringLiteral("ABCDEFG") << 1;
    QTest::newRow("8") << QStringLiteral("ABCDEFGH") << 0;
    QTest::newRow("9") << QStringLiteral("ABCDEFGHI") << 0;
}

void TestDotText::centring()
{
    QFETCH(QString, line);
    QFETCH(int, spaces);
    // The spaces go in front, and the line itself is kept as it is.
    QCOMPARE(Text2Renderer::centred(line), QString(spaces, QLatin1Char(' ')) + line);
}

// At most two lines are kept, each with its own break, whether "\n" or "\r\n"; anything from the
// third line on is dropped.
void TestDotText::keptText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("one line") << QStringLiteral("AB") << QStringLiteral("AB");
    QTest::newRow("two lines") << QStringLiteral("AB\r\nCD") << QStringLiteral("AB\r\nCD");
    QTest::newRow("two lines and a break") << QStringLiteral("AB\nCD\n") << QStringLiteral("AB\nCD\n");
    QTest::newRow("three lines") << QStringLiteral("AB\r\nCD\r\nEF") << QStringLiteral("AB\r\nCD\r\n");
    QTest::newRow("three lines and a break") << QStringLiteral("AB\nCD\nEF\n") << QStringLiteral("AB\nCD\n");
    QTest::newRow("four lines lose one") << QStringLiteral("A\nB\nC\nD") << QStringLiteral("A\nB\nC\n");
    // An empty second line still counts, so "A\n\n\n" keeps "A\n\n".
    QTest::newRow("empty third line") << QStringLiteral("A\n\n\n") << QStringLiteral("A\n\n");
}

void TestDotText::keptText()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(Text2Renderer::keptText(text), kept);
}

void TestDotText::layoutOfEachFamily_data()
{
    // "A" alone on each line: four leading spaces put it at column
    // margin + 4 * (glyph width + gap), plus the glyph's own blank columns.
    QTest::addColumn<QString>("family");
    // Expected ink of "A" on each of two lines, with the grid size each family renders.
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("line1Top");
    QTest::addColumn<int>("line1Bottom");
    QTest::addColumn<int>("line2Top");
    QTest::addColumn<int>("line2Bottom");
    const QSize small(48, 16);
    const QSize large(72, 24);
    // For XA0, four cells of 6 columns put the 5-column A on columns 24 to 28; the lines sit on
    // rows 0 to 6 and 8 to 14.
    QTest::newRow("XA0") << QStringLiteral("XA0") << small << 24 << 28 << 0 << 6 << 8 << 14;
    QTest::newRow("XD0") << QStringLiteral("XD0") << small << 24 << 28 << 0 << 6 << 8 << 14;
    QTest::newRow("XA7 draws on 48 x 16 too") << QStringLiteral("XA7") << small << 24 << 28 << 0 << 6 << 8 << 14;
    QTest::newRow("XC1") << QStringLiteral("XC1") << large << 31 << 35 << 4 << 10 << 14 << 20;
    QTest::newRow("XC2") << QStringLiteral("XC2") << large << 30 << 34 << 5 << 11 << 12 << 18;
    QTest::newRow("XC3") << QStringLiteral("XC3") << large << 36 << 42 << 2 << 8 << 14 << 20;
    QTest::newRow("XC4") << QStringLiteral("XC4") << large << 36 << 42 << 3 << 9 << 12 << 18;
}

void TestDotText::layoutOfEachFamily()
{
    QFETCH(QString, family);
    QFETCH(QSize, grid);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, line1Top);
    QFETCH(int, line1Bottom);
    QFETCH(int, line2Top);
    QFETCH(int, line2Bottom);
    const QImage image = Text2Renderer::render(QStringLiteral("A\nA"), family);
    QCOMPARE(image.size(), grid);
    // A row midway between the lines splits the image into two bands; for XA0, (6 + 8) / 2 = 7.
    const int middle = (line1Bottom + line2Top) / 2;
    const Ink line1 = inkOf(image, 0, middle);
    const Ink line2 = inkOf(image, middle + 1, grid.height() - 1);
    QVERIFY(line1.any() && line2.any());
    QCOMPARE(line1.left, left);
    QCOMPARE(line1.right, right);
    QCOMPARE(line1.top, line1Top);
    QCOMPARE(line1.bottom, line1Bottom);
    QCOMPARE(line2.left, left);
    QCOMPARE(line2.right, right);
    QCOMPARE(line2.top, line2Top);
    QCOMPARE(line2.bottom, line2Bottom);
}

void TestDotText::exactDotsOfAB()
{
    // "AB" and "ABC" both start after three spaces: A at column 18, B at 24.
    const QByteArray zeros(16, '\0');
    const QByteArray stripA = QByteArray::fromHex("1C22223E222222") + QByteArray(9, '\0');
    const QByteArray stripB = QByteArray::fromHex("F08888F08888F0") + QByteArray(9, '\0');
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Text2.0_1_XA0.bmp"));
    QString error;
    QVERIFY2(Text2Renderer::renderToFile(QStringLiteral("AB"), QStringLiteral("XA0"), path, &error), qPrintable(error));
    const QByteArray ab = SignBitmap::fromFile(path, &error);
    // The expected content is a leading byte and then six 16-byte blocks; only the third and
    // fourth, holding A and B, have any set byte.
    QCOMPARE(ab.toHex(), QByteArray(QByteArray(1, '\1') + zeros + zeros + stripA + stripB + zeros + zeros).toHex());

    const QByteArray abc =
        SignBitmap::fromImage(Text2Renderer::render(QStringLiteral("ABC"), QStringLiteral("XA0")), &error);
    // "ABC" also starts after three spaces, so its first three blocks match those of "AB".
    QCOMPARE(abc.mid(1, 16 * 3).toHex(), QByteArray(zeros + zeros + stripA).toHex());
}

void TestDotText::charactersWithoutGlyphDrawNothing()
{
    const QString family = QStringLiteral("XA0");
    // The accented letter, hyphen and full stop leave no ink anywhere in rows 0 to 15.
    QVERIFY(!inkOf(Text2Renderer::render(QStringLiteral("\u00E9-."), family), 0, 15).any());
    // A hyphen still takes its place in the line.
    QCOMPARE(Text2Renderer::render(QStringLiteral("A-"), family), Text2Renderer::render(QStringLiteral("A "), family));
}

void TestDotText::longLinesAreClippedAtTheGrid_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("right");
    // Ten glyphs of 6 columns need 60: the ninth and tenth fall outside.
    QTest::newRow("XA0, 10 characters") << QStringLiteral("XA0") << QStringLiteral("HHHHHHHHHH") << 46;
    // The ninth glyph at column 68 is cut at 71.
    QTest::newRow("XC4, 9 characters") << QStringLiteral("XC4") << QStringLiteral("HHHHHHHHH") << 71;
}

void TestDotText::longLinesAreClippedAtTheGrid()
{
    QFETCH(QString, family);
    QFETCH(QString, line);
    QFETCH(int, right);
    // The same line on both rows, so both are clipped alike.
    const QImage image = Text2Renderer::render(line + QLatin1Char('\n') + line, family);
    // Families whose layout is 72 columns wide render on 72 × 24; the others render on 48 × 16.
    QCOMPARE(image.size(), Text2Renderer::layoutFor(family).gridWidth == 72 ? QSize(72, 24) : QSize(48, 16));
    const Ink ink = inkOf(image, 0, image.height() - 1);
    // Lines this long get no centring spaces, so the ink starts at the layout margin.
    QCOMPARE(ink.left, 0 + Text2Renderer::layoutFor(family).margin);
    QCOMPARE(ink.right, right);
}

QTEST_MAIN(TestDotText)
#include "TestDotText.moc"
