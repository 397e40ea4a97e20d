// Text items drawn with the font: the family table, the bitmap width and
// vertical placement, the width limits and the editor's length limit, the
// outline and the styles, the files beside the base file.
//
// The font "Arial" is Liberation Sans here (fonts-liberation2); the tests
// check properties measured with that font rather than pixel snapshots.

#include "BitmapFile.h"
#include "ItemRenderer.h"
#include "RenderFamily.h"
#include "SignBitmap.h"
#include "TLedProgram.h"
#include "Text2Renderer.h"
#include "TextRenderer.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// Looks up a family by code. The tests pass only codes that are in the table.
const RenderFamily& family(const char* code)
{
    return *RenderFamily::find(QLatin1String(code));
}

// A default style with only the size code set.
TextStyle sized(int sizeCode)
{
    TextStyle style;
    style.sizeCode = sizeCode;
    return style;
}

// Advance width of the text in the font that TextRenderer picks for the family and style. The
// tests measure expected widths with it.
int widthOf(const QString& text, const RenderFamily& f, const TextStyle& style = {})
{
    return QFontMetrics(TextRenderer::font(f, style)).horizontalAdvance(text);
}

// Bounding box of the dots that are not black. The sentinels make any() false until a dot is seen,
// and onlyBlackAndRed turns false as soon as a dot is neither black nor red.
struct Ink
{
    int left = INT_MAX;
    int right = -1;
    int top = INT_MAX;
    int bottom = -1;
    bool onlyBlackAndRed = true;
    bool any() const { return right >= 0; }
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha byte is forced to opaque so the comparison against the constants ignores
            // alpha.
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            if (c == kBlack)
                continue;
            ink.onlyBlackAndRed &= c == kRed;
            ink.left = qMin(ink.left, x);
            ink.right = qMax(ink.right, x);
            ink.top = qMin(ink.top, y);
            ink.bottom = qMax(ink.bottom, y);
        }
    }
    return ink;
}

bool isRed(const QImage& image, int x, int y)
{
    // A dot outside the image counts as not red, so neighbour checks at the edges need no bounds
    // test.
    return image.rect().contains(x, y) && (image.pixel(x, y) | 0xFF000000) == kRed;
}

// A text of exactly the given width at the family's small size, from
// letters of two widths; empty when none is found.
QString textOfWidth(int width, const RenderFamily& f)
{
    // Tries counts of 'a' and then adds 'i's. Adding a letter only widens the text, so the inner
    // loop stops once the width is exceeded.
    for (int wide = 0; wide * 4 <= width; ++wide) {
        for (int narrow = 0; narrow * 2 <= width; ++narrow) {
            const QString text = QString(wide, QLatin1Char('a')) + QString(narrow, QLatin1Char('i'));
            const int w = widthOf(text, f);
            if (w == width)
                return text;
            if (w > width)
                break;
        }
    }
    return QString();
}

// Words repeated until the text is at least `width` dots wide in the family.
QString textWiderThan(int width, const RenderFamily& f)
{
    QString text;
    const QString words = QStringLiteral("Pharmacie de garde ");
    // Adds one character at a time, cycling through the words. The result is the shortest such
    // prefix, so dropping its last character leaves it under the width.
    while (widthOf(text, f) < width)
        text += words.at(text.size() % words.size());
    return text;
}

// Logs the reason on failure. Converting to RGB32 lets the image compare equal to the renderer's
// drawings.
QImage readFile(const QString& path)
{
    QString error;
    const QImage image = BitmapFile::read(path, &error);
    if (image.isNull())
        qWarning() << error;
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestTextRendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void familyTable_data();
    void familyTable();
    void pageSizeRule_data();
    void pageSizeRule();
    void bitmapFileNames();
    void sizeCodesWithoutColumn_data();
    void sizeCodesWithoutColumn();
    void verticalPlacement_data();
    void verticalPlacement();

    void emptyTextIsOneBlackPanel_data();
    void emptyTextIsOneBlackPanel();
    void bitmapWidthInWholePanels_data();
    void bitmapWidthInWholePanels();
    void textSitsOnItsBaseline_data();
    void textSitsOnItsBaseline();
    void limitingFamilyRefusesWideText_data();
    void limitingFamilyRefusesWideText();
    void otherFamiliesCutWideText_data();
    void otherFamiliesCutWideText();
    void outlineIsHollow_data();
    void outlineIsHollow();
    void styles();
    void accentedLettersAreDrawn();

    void renderAllWritesEveryFamily();
    void oneCharacterTooManyForTheSign();
    void editorCutsAndRendersAgain();
    void renderAllReportsUnwritableFolder();

    void textItemStoresItsStyle_data();
    void textItemStoresItsStyle();
    void text2ItemUsesTheDotFont();
    void otherKindsAreNotRendered();
};

void TestTextRendering::initTestCase()
{
    // Stops the whole test early if "Arial" does not resolve to Liberation Sans or Arial, because
    // every expected width and height depends on that font.
    const QFontInfo info(TextRenderer::font(family("XA0"), {}));
    QVERIFY2(info.family().contains(QLatin1String("Liberation Sans")) || info.family() == QLatin1String("Arial"),
             qPrintable(QStringLiteral("\"Arial\" resolves to %1; install fonts-liberation2").arg(info.family())));
}

void TestTextRendering::familyTable_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QList<int>>("points"); // for the size codes 9, 12, 16, 17
    QTest::addColumn<bool>("truncated");
    // Columns: position in all(), panel size, points for the small, medium, large and outline
    // codes, and whether vertical placement truncates.
    QTest::newRow("XA0") << 0 << "XA0" << QSize(48, 16) << QList<int>{10, 12, 16, 16} << false;
    QTest::newRow("XA1") << 1 << "XA1" << QSize(48, 16) << QList<int>{9, 10, 12, 11} << true;
    QTest::newRow("XB0") << 2 << "XB0" << QSize(48, 16) << QList<int>{10, 12, 16, 16} << false;
    QTest::newRow("XB1") << 3 << "XB1" << QSize(48, 16) << QList<int>{9, 10, 12, 11} << true;
    QTest::newRow("XC1") << 4 << "XC1" << QSize(72, 24) << QList<int>{12, 16, 20, 19} << true;
    QTest::newRow("XC2") << 5 << "XC2" << QSize(72, 24) << QList<int>{10, 12, 14, 13} << false;
    QTest::newRow("XC3") << 6 << "XC3" << QSize(72, 24) << QList<int>{16, 20, 24, 24} << false;
    QTest::newRow("XC4") << 7 << "XC4" << QSize(72, 24) << QList<int>{10, 12, 16, 16} << false;
    QTest::newRow("XE0") << 8 << "XE0" << QSize(48, 16) << QList<int>{10, 12, 16, 16} << false;
    QTest::newRow("XA5") << 9 << "XA5" << QSize(96, 32) << QList<int>{16, 24, 28, 28} << false;
    QTest::newRow("XD0") << 10 << "XD0" << QSize(48, 16) << QList<int>{9, 10, 12, 11} << true;
    QTest::newRow("XA7") << 11 << "XA7" << QSize(96, 32) << QList<int>{16, 24, 28, 28} << false;
}

void TestTextRendering::familyTable()
{
    QFETCH(int, order);
    QFETCH(QString, code);
    QFETCH(QSize, panel);
    QFETCH(QList<int>, points);
    QFETCH(bool, truncated);
    // The table holds 12 families, in this order.
    QCOMPARE(RenderFamily::all().size(), 12);
    QCOMPARE(RenderFamily::all().at(order).code, code);
    const RenderFamily& f = *RenderFamily::find(code);
    QCOMPARE(QSize(f.panelWidth, f.panelHeight), panel);
    QCOMPARE(f.pageSize, RenderFamily::pageSizeOf(code));
    const int codes[] = {RenderFamily::kSmall, RenderFamily::kMedium, RenderFamily::kLarge, RenderFamily::kOutline};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.fontPoints(codes[i]), points.at(i));
    // A size of kNoSize falls back to the small points.
    QCOMPARE(f.fontPoints(RenderFamily::kNoSize), points.at(0)); // no size chosen: small
    QCOMPARE(f.placement == RenderFamily::Placement::Truncated, truncated);
}

void TestTextRendering::pageSizeRule_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("pageSize");
    // The page size is one panel's bytes: 48 x 16 / 8 = 96, 72 x 24 / 8 = 216 for any XC code, 96
    // x 32 / 8 = 384. An unknown code gets 96.
    QTest::newRow("XA0") << "XA0" << 96;
    QTest::newRow("XD0") << "XD0" << 96;
    QTest::newRow("XB2") << "XB2" << 96;
    QTest::newRow("XC1") << "XC1" << 216;
    QTest::newRow("any XC") << "XC9" << 216;
    QTest::newRow("XA5") << "XA5" << 384;
    QTest::newRow("XA7") << "XA7" << 384;
    QTest::newRow("XB7") << "XB7" << 384;
    QTest::newRow("a whole serial") << "XA510-0001" << 384;
    QTest::newRow("unknown") << "ZZ9" << 96;
}

void TestTextRendering::pageSizeRule()
{
    QFETCH(QString, code);
    QFETCH(int, pageSize);
    QCOMPARE(RenderFamily::pageSizeOf(code), pageSize);
}

void TestTextRendering::bitmapFileNames()
{
    // The family code is inserted before ".bmp".
    QCOMPARE(RenderFamily::bitmapPath(QStringLiteral("/home/p/Data1/Name_3.bmp"), QStringLiteral("XA0")),
             QStringLiteral("/home/p/Data1/Name_3_XA0.bmp"));
    // These XB codes share the bitmap of an XA family, and XA5 keeps its own.
    QCOMPARE(RenderFamily::bitmapFamilyOf(QStringLiteral("XB2")), QStringLiteral("XA0"));
    QCOMPARE(RenderFamily::bitmapFamilyOf(QStringLiteral("XB3")), QStringLiteral("XA1"));
    QCOMPARE(RenderFamily::bitmapFamilyOf(QStringLiteral("XB7")), QStringLiteral("XA7"));
    QCOMPARE(RenderFamily::bitmapFamilyOf(QStringLiteral("XA5")), QStringLiteral("XA5"));
}

void TestTextRendering::sizeCodesWithoutColumn_data()
{
    // Older program files hold 10 and 14 (their font codes are 112 and 144).
    QTest::addColumn<int>("sizeCode");
    QTest::addColumn<int>("sameAs");
    // Codes 10 and 14 behave like 9 and 16 in every family, and 0 like 9.
    QTest::newRow("10 as small") << 10 << 9;
    QTest::newRow("14 as large") << 14 << 16;
    QTest::newRow("0 as small") << 0 << 9;
}

void TestTextRendering::sizeCodesWithoutColumn()
{
    QFETCH(int, sizeCode);
    QFETCH(int, sameAs);
    for (const RenderFamily& f : RenderFamily::all())
        QCOMPARE(f.fontPoints(sizeCode), f.fontPoints(sameAs));
    // Points at 96 dots per inch.
    QCOMPARE(family("XA0").fontPixels(9), 13);
    QCOMPARE(family("XA0").fontPixels(16), 21);
    QCOMPARE(family("XA5").fontPixels(16), 37);
}

void TestTextRendering::verticalPlacement_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("top");
    // The spare is the panel height minus the text height. Rounded up: (spare + 1) / 2 when spare
    // is 0 or more, otherwise -((1 - spare) / 2). Truncated: spare / 2.
    QTest::newRow("fits exactly") << "XA0" << 16 << 0;
    QTest::newRow("one spare, rounded up") << "XA0" << 15 << 1;
    QTest::newRow("one spare, truncated") << "XA1" << 15 << 0;
    QTest::newRow("one over, rounded up") << "XA0" << 17 << -1;
    QTest::newRow("one over, truncated") << "XA1" << 17 << 0;
    // 24 - 27 = -3. Rounded up gives -(4 / 2) = -2. Truncated, -3 / 2 gives -1 in C++.
    QTest::newRow("three over, rounded up") << "XC2" << 27 << -2;
    QTest::newRow("three over, truncated") << "XC1" << 27 << -1;
    QTest::newRow("four spare") << "XD0" << 12 << 2;
}

void TestTextRendering::verticalPlacement()
{
    QFETCH(QString, code);
    QFETCH(int, textHeight);
    QFETCH(int, top);
    QCOMPARE(RenderFamily::find(code)->textTop(textHeight), top);
}

void TestTextRendering::emptyTextIsOneBlackPanel_data()
{
    QTest::addColumn<QString>("code");
    for (const RenderFamily& f : RenderFamily::all())
        QTest::newRow(qPrintable(f.code)) << f.code;
}

void TestTextRendering::emptyTextIsOneBlackPanel()
{
    QFETCH(QString, code);
    const RenderFamily& f = *RenderFamily::find(code);
    // Every family draws an empty text as one panel with no ink.
    const TextRenderer::Drawing drawing = TextRenderer().draw(QString(), {}, f);
    QCOMPARE(drawing.image.size(), QSize(f.panelWidth, f.panelHeight));
    QVERIFY(!inkOf(drawing.image).any());
}

void TestTextRendering::bitmapWidthInWholePanels_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("bitmapWidth");
    // Width = (text width / panel + 1) x panel, so a text exactly one panel wide gets a second
    // panel: 48 gives 96, and XA5 at 150 gives 192.
    QTest::newRow("within one panel") << "XA0" << 47 << 48;
    QTest::newRow("exactly one panel") << "XA0" << 48 << 96;
    QTest::newRow("exactly two panels") << "XA0" << 96 << 144;
    QTest::newRow("XC, exactly one panel") << "XC2" << 72 << 144;
    QTest::newRow("XA5, within two panels") << "XA5" << 150 << 192;
}

void TestTextRendering::bitmapWidthInWholePanels()
{
    QFETCH(QString, code);
    QFETCH(int, textWidth);
    QFETCH(int, bitmapWidth);
    const RenderFamily& f = *RenderFamily::find(code);
    const QString text = textOfWidth(textWidth, f);
    QVERIFY2(!text.isEmpty(), "no text of that width");
    const TextRenderer::Drawing drawing = TextRenderer().draw(text, {}, f);
    QCOMPARE(drawing.image.size(), QSize(bitmapWidth, f.panelHeight));
    QString error;
    const QByteArray bytes = SignBitmap::fromImage(drawing.image, &error);
    QCOMPARE(SignBitmap::pageCount(bytes), bitmapWidth / f.panelWidth);
    // At 144 x 16 this matches the 289 bytes counted in the bitmap tests.
    if (bitmapWidth == 144 && f.panelHeight == 16)
        QCOMPARE(bytes.size(), 289);
}

void TestTextRendering::textSitsOnItsBaseline_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("sizeCode");
    for (const RenderFamily& f : RenderFamily::all()) {
        // Small and large sizes for every family.
        for (const int size : {RenderFamily::kSmall, RenderFamily::kLarge})
            QTest::addRow("%s size %d", qPrintable(f.code), size) << f.code << size;
    }
}

void TestTextRendering::textSitsOnItsBaseline()
{
    // "H" stands on the baseline: its ink ends on the row above it. The top
    // of the text box is half the spare height, rounded up for most
    // families and truncated for XA1, XB1, XD0 and XC1.
    QFETCH(QString, code);
    QFETCH(int, sizeCode);
    const RenderFamily& f = *RenderFamily::find(code);
    const QFontMetrics metrics(TextRenderer::font(f, sized(sizeCode)));
    const int spare = f.panelHeight - metrics.height();
    const bool truncated = QStringList{"XA1", "XB1", "XD0", "XC1"}.contains(code);
    // The same top as in verticalPlacement, with the spare taken from the font's height.
    const int top = truncated ? spare / 2 : (spare >= 0 ? (spare + 1) / 2 : -((1 - spare) / 2));
    const Ink ink = inkOf(TextRenderer().draw(QStringLiteral("H"), sized(sizeCode), f).image);
    QVERIFY(ink.any());
    QVERIFY(ink.onlyBlackAndRed);
    // The baseline is top + ascent, so the last inked row of "H" is the one just above it.
    QCOMPARE(ink.bottom, top + metrics.ascent() - 1);
}

void TestTextRendering::limitingFamilyRefusesWideText_data()
{
    QTest::addColumn<bool>("smallSign");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("limit");
    // Large signs limit the XC families to 1080 dots. A small sign limits the 48-dot families to
    // 720.
    QTest::newRow("large signs: XC3 at 1080") << false << "XC3" << 1080;
    QTest::newRow("large signs: XC1 at 1080") << false << "XC1" << 1080;
    QTest::newRow("small sign: XA0 at 720") << true << "XA0" << 720;
    QTest::newRow("small sign: XA5 at 720") << true << "XA5" << 720;
}

void TestTextRendering::limitingFamilyRefusesWideText()
{
    QFETCH(bool, smallSign);
    QFETCH(QString, code);
    QFETCH(int, limit);
    const RenderFamily& f = *RenderFamily::find(code);
    TextRenderer renderer;
    renderer.setSmallSignTarget(smallSign);
    const QString text = textWiderThan(limit, f);
    // By the way textWiderThan builds it, this text is one character shorter and under the limit.
    const QString fits = text.chopped(1);
    QVERIFY(!renderer.draw(fits, {}, f).tooWide);

    const TextRenderer::Drawing drawing = renderer.draw(text, {}, f);
    QVERIFY(drawing.tooWide);
    // A refused drawing has no image and reports the longest length that fits.
    QVERIFY(drawing.image.isNull());
    QCOMPARE(drawing.fittingLength, int(fits.size()));
    // A pasted text is refused down to the same length.
    QCOMPARE(renderer.draw(text + QStringLiteral("and more text"), {}, f).fittingLength, int(fits.size()));
}

void TestTextRendering::otherFamiliesCutWideText_data()
{
    QTest::addColumn<bool>("smallSign");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("limit");
    QTest::newRow("large signs: XA0 at 1080") << false << "XA0" << 1080;
    QTest::newRow("large signs: XA5 at 1080") << false << "XA5" << 1080;
    QTest::newRow("small sign: XC3 at 720") << true << "XC3" << 720;
}

void TestTextRendering::otherFamiliesCutWideText()
{
    QFETCH(bool, smallSign);
    QFETCH(QString, code);
    QFETCH(int, limit);
    const RenderFamily& f = *RenderFamily::find(code);
    TextRenderer renderer;
    renderer.setSmallSignTarget(smallSign);
    // 200 dots past the limit, so the cut is certain.
    const QString text = textWiderThan(limit + 200, f);
    const TextRenderer::Drawing drawing = renderer.draw(text, {}, f);
    QVERIFY(!drawing.tooWide);
    // The longest prefix narrower than the limit.
    QVERIFY(text.startsWith(drawing.drawnText));
    QVERIFY(widthOf(drawing.drawnText, f) < limit);
    QVERIFY(widthOf(text.left(drawing.drawnText.size() + 1), f) >= limit);
    // The bitmap is sized from the kept text by the whole-panel rule.
    QCOMPARE(drawing.image.width(), (widthOf(drawing.drawnText, f) / f.panelWidth + 1) * f.panelWidth);
}

void TestTextRendering::outlineIsHollow_data()
{
    QTest::addColumn<QString>("code");
    for (const RenderFamily& f : RenderFamily::all())
        QTest::newRow(qPrintable(f.code)) << f.code;
}

void TestTextRendering::outlineIsHollow()
{
    // The outline of the bold letter, in red on black: it runs along the
    // edge of the filled letter and leaves its inside black.
    QFETCH(QString, code);
    const RenderFamily& f = *RenderFamily::find(code);
    // The outline size uses a bold font, and its outline is traced from that letter.
    const QFont font = TextRenderer::font(f, sized(RenderFamily::kOutline));
    QVERIFY(font.bold());
    // The reference: the same bold "I" filled in red at x 0, on the baseline the renderer uses
    // (textTop + ascent).
    QImage filled(f.panelWidth, f.panelHeight, QImage::Format_RGB32);
    filled.fill(kBlack);
    {
        QPainter painter(&filled);
        painter.setFont(font);
        painter.setPen(QColor(kRed));
        const QFontMetrics metrics(font);
        painter.drawText(0, f.textTop(metrics.height()) + metrics.ascent(), QStringLiteral("I"));
    }
    const QImage outline = TextRenderer().draw(QStringLiteral("I"), sized(RenderFamily::kOutline), f).image;
    QCOMPARE(outline.size(), filled.size());
    const Ink ink = inkOf(outline);
    QVERIFY(ink.any() && ink.onlyBlackAndRed);
    for (int y = 0; y < outline.height(); ++y) {
        for (int x = 0; x < outline.width(); ++x) {
            bool nearFilled = false;
            // Every outline dot must lie within 2 dots of a filled dot.
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx)
                    nearFilled |= isRed(filled, x + dx, y + dy);
            }
            QVERIFY2(!isRed(outline, x, y) || nearFilled,
                     qPrintable(QStringLiteral("outline dot (%1, %2) off the letter").arg(x).arg(y)));
        }
    }
    // Across the middle of the stem: one run of dots filled, two outlined.
    const auto runs = [](const QImage& image, int y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += isRed(image, x, y) && !isRed(image, x - 1, y) ? 1 : 0;
        return count;
    };
    const Ink stem = inkOf(filled);
    const int middle = (stem.top + stem.bottom) / 2;
    QCOMPARE(runs(filled, middle), 1);
    // The filled stem is one run; its hollow outline shows as two edges.
    QCOMPARE(runs(outline, middle), 2);
}

void TestTextRendering::styles()
{
    const RenderFamily& f = family("XA5");
    TextRenderer renderer;
    TextStyle bold;
    bold.bold = true;
    // Bold text must come out wider.
    QVERIFY(renderer.draw(QStringLiteral("Pharmacie"), bold, f).textWidth >
            renderer.draw(QStringLiteral("Pharmacie"), {}, f).textWidth);

    // Only the underline bridges the gap between the two letters.
    TextStyle underline;
    underline.underline = true;
    const QImage underlined = renderer.draw(QStringLiteral("i  i"), underline, f).image;
    const QImage plain = renderer.draw(QStringLiteral("i  i"), {}, f).image;
    // At the advance of "i " the position falls in the gap before the second i, where the plain
    // text has no ink in any row.
    const int middle = widthOf(QStringLiteral("i "), f);
    int bridged = 0;
    for (int y = 0; y < f.panelHeight; ++y) {
        QVERIFY(!isRed(plain, middle, y));
        bridged += isRed(underlined, middle, y) ? 1 : 0;
    }
    QVERIFY(bridged > 0);

    // An italic stem leans: its top lies right of its foot.
    TextStyle italic;
    italic.italic = true;
    const QImage leaning = renderer.draw(QStringLiteral("l"), italic, f).image;
    const Ink ink = inkOf(leaning);
    const auto leftmost = [&](int y) {
        for (int x = 0; x < leaning.width(); ++x) {
            if (isRed(leaning, x, y))
                return x;
        }
        return -1;
    };
    // The top row's leftmost dot lies right of the bottom row's.
    QVERIFY(leftmost(ink.top) > leftmost(ink.bottom));
}

void TestTextRendering::accentedLettersAreDrawn()
{
    // Unlike text2 lines, text items take any letter the font has.
    const RenderFamily& f = family("XA5");
    const Ink plain = inkOf(TextRenderer().draw(QStringLiteral("e"), {}, f).image);
    const Ink accented = inkOf(TextRenderer().draw(QStringLiteral("\u00E9"), {}, f).image);
    QVERIFY(accented.any());
    // The accent raises the letter's top above that of a plain "e".
    QVERIFY(accented.top < plain.top);
}

void TestTextRendering::renderAllWritesEveryFamily()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Texte.0_1.bmp"));
    TextRenderer renderer;
    QList<int> limits;
    // Records every length the renderer reports. A text that fits reports only kNoLengthLimit.
    renderer.setLengthLimitHandler([&](int maxLength) { limits.append(maxLength); });
    QString error;
    QVERIFY2(renderer.renderAll(QStringLiteral("Garde"), {}, base, &error), qPrintable(error));
    QCOMPARE(limits, QList<int>{TextRenderer::kNoLengthLimit});
    for (const RenderFamily& f : RenderFamily::all()) {
        const QString path = dir.filePath(QStringLiteral("Texte.0_1_%1.bmp").arg(f.code));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // Byte 28 is the bits-per-pixel field, so each family's file is written as 4-bit.
        QCOMPARE(quint8(file.read(30).at(28)), quint8(4)); // bits per pixel
        const QImage image = readFile(path);
        QCOMPARE(image, renderer.draw(QStringLiteral("Garde"), {}, f).image);
        QVERIFY(inkOf(image).any());
    }
    // Only the files with the family codes are written.
    QVERIFY(!QFile::exists(base)); // the base file itself is not the renderer's
}

void TestTextRendering::oneCharacterTooManyForTheSign()
{
    // Typing one character beyond 1080 dots at the XC3 size: the editor is
    // told to keep one character less; XC3 keeps its previous bitmap, the
    // families that fit draw the whole text.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Texte.0_1.bmp"));
    const RenderFamily& xc3 = family("XC3");
    // Wide enough to reach 1080 dots at the XC3 size, yet narrower than that at the XA0 size.
    const QString text = textWiderThan(TextRenderer::kLimit, xc3);
    QVERIFY(widthOf(text, family("XA0")) < TextRenderer::kLimit);

    // A red bitmap planted beforehand, to show that XC3's file is left untouched.
    QImage previous(72, 24, QImage::Format_RGB32);
    previous.fill(kRed);
    QString error;
    QVERIFY(BitmapFile::write4Bit(RenderFamily::bitmapPath(base, QStringLiteral("XC3")), previous, &error));

    TextRenderer renderer;
    QList<int> limits;
    renderer.setLengthLimitHandler([&](int maxLength) { limits.append(maxLength); });
    QVERIFY2(renderer.renderAll(text, {}, base, &error), qPrintable(error));
    // The editor is told the length that fits, one less than typed.
    QCOMPARE(limits, QList<int>{int(text.size()) - 1});
    QCOMPARE(readFile(RenderFamily::bitmapPath(base, QStringLiteral("XC3"))), previous);
    QCOMPARE(readFile(RenderFamily::bitmapPath(base, QStringLiteral("XA0"))),
             renderer.draw(text, {}, family("XA0")).image);
}

void TestTextRendering::editorCutsAndRendersAgain()
{
    // The editor answers the limit by cutting its text, which renders all
    // families again: when the first rendering returns, every file holds
    // the cut text, none the refused one.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Texte.0_1.bmp"));
    const QString pasted = textWiderThan(TextRenderer::kLimit + 300, family("XC3"));
    TextRenderer renderer;
    QString editorText = pasted;
    QList<int> limits;
    QString error;
    // Cuts the editor's text and renders again from inside the handler. That nested call fits and
    // reports kNoLengthLimit, so the handler runs twice in all.
    renderer.setLengthLimitHandler([&](int maxLength) {
        limits.append(maxLength);
        if (maxLength != TextRenderer::kNoLengthLimit && editorText.size() > maxLength) {
            editorText.truncate(maxLength);
            QVERIFY(renderer.renderAll(editorText, {}, base, &error));
        }
    });
    QVERIFY2(renderer.renderAll(pasted, {}, base, &error), qPrintable(error));
    QCOMPARE(limits.size(), 2);
    QCOMPARE(limits.last(), TextRenderer::kNoLengthLimit);
    // The cut text is the longest prefix of the pasted text that stays under the limit.
    QVERIFY(widthOf(editorText, family("XC3")) < TextRenderer::kLimit);
    QVERIFY(widthOf(pasted.left(editorText.size() + 1), family("XC3")) >= TextRenderer::kLimit);
    // None of the files may hold the refused text once the outer call returns.
    for (const RenderFamily& f : RenderFamily::all())
        QCOMPARE(readFile(RenderFamily::bitmapPath(base, f.code)), renderer.draw(editorText, {}, f).image);
}

void TestTextRendering::renderAllReportsUnwritableFolder()
{
    QTemporaryDir dir;
    // The folder "gone" does not exist, so writing fails at XA0, the first family.
    const QString base = dir.filePath(QStringLiteral("gone/Texte.0_1.bmp"));
    TextRenderer renderer;
    int calls = 0;
    renderer.setLengthLimitHandler([&](int) { ++calls; });
    QString error;
    QVERIFY(!renderer.renderAll(QStringLiteral("Garde"), {}, base, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone/Texte.0_1_XA0.bmp")))),
             qPrintable(error));
    // The length is reported once, before the write fails.
    QCOMPARE(calls, 1);
}

void TestTextRendering::textItemStoresItsStyle_data()
{
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<int>("fontCode");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    // Each row gives the size, its font code, the editing styles and the fontbold value expected
    // afterwards. Bit 0 is bold, and the outline size sets it even without bold: 16 becomes 17.
    QTest::addColumn<int>("fontbold"); // the item starts inverted (16)
    QTest::newRow("medium italic underlined") << 12 << 128 << false << true << true << 16;
    QTest::newRow("small bold") << 9 << 96 << true << false << false << 17;
    QTest::newRow("outline is bold") << 17 << 160 << false << false << false << 17;
}

void TestTextRendering::textItemStoresItsStyle()
{
    QFETCH(int, fontsize);
    QFETCH(int, fontCode);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(int, fontbold);
    QTemporaryDir dir;
    TheAnimationItem item;
    item.nameint = KindCode::kText;
    item.fontsize = fontsize;
    item.showlab_1 = quint8(fontCode);
    item.fontbold = 16;
    // Set to the opposite of the expected value, so the test sees it overwritten.
    item.fontItalic = 1 - int(italic);
    item.dirstr = dir.filePath(QStringLiteral("Texte.0_1.bmp"));
    TextStyle editing;
    editing.bold = bold;
    editing.italic = italic;
    editing.underline = underline;

    ItemRenderer renderer;
    QString error;
    QVERIFY2(renderer.render(item, QStringLiteral("Garde"), editing, &error), qPrintable(error));
    QCOMPARE(item.datastring, QStringLiteral("Garde"));
    QCOMPARE(item.fontbold, fontbold);
    QCOMPARE(item.fontItalic, int(italic));
    QCOMPARE(item.fontunderline, int(underline));
    TextStyle drawn = editing;
    // The files are drawn with bold taken from bit 0 of the stored value and the item's size code.
    drawn.bold = fontbold & 1;
    drawn.sizeCode = fontsize;
    for (const RenderFamily& f : RenderFamily::all())
        QCOMPARE(readFile(RenderFamily::bitmapPath(item.dirstr, f.code)), TextRenderer().draw("Garde", drawn, f).image);
}

void TestTextRendering::text2ItemUsesTheDotFont()
{
    QTemporaryDir dir;
    TheAnimationItem item;
    item.nameint = KindCode::kText2;
    // Three lines are given. The item keeps the first two, each ending in a line break, and the
    // files draw those two lines.
    item.Font5x7 = 1;
    item.dirstr = dir.filePath(QStringLiteral("Text2.0_1.bmp"));
    ItemRenderer renderer;
    QString error;
    QVERIFY2(renderer.render(item, QStringLiteral("AB\nCD\nEF"), {}, &error), qPrintable(error));
    QCOMPARE(item.datastring, QStringLiteral("AB\nCD\n"));
    for (const RenderFamily& f : RenderFamily::all()) {
        const QImage image = readFile(RenderFamily::bitmapPath(item.dirstr, f.code));
        QCOMPARE(image, Text2Renderer::render(QStringLiteral("AB\nCD"), f.code));
        // Dot-font bitmaps are one panel: 72 x 24 for XC families, 48 x 16 for the others.
        QCOMPARE(image.size(), f.isXC() ? QSize(72, 24) : QSize(48, 16));
    }
}

void TestTextRendering::otherKindsAreNotRendered()
{
    QTemporaryDir dir;
    TheAnimationItem item;
    item.nameint = KindCode::kClock;
    // A clock item must come back unchanged, with no file written, and the call still returns
    // true.
    item.datastring = QStringLiteral("Heure");
    item.dirstr = dir.filePath(QStringLiteral("Heure.bmp"));
    const TheAnimationItem before = item;
    QString error;
    QVERIFY(ItemRenderer().render(item, QStringLiteral("Garde"), {}, &error));
    QVERIFY(item == before);
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestTextRendering)
#include "TestTextRendering.moc"
