// Date, clock and temperature previews: the three dot fonts and degree signs,
// the pictures composed from them, and the presentation chosen by size,
// static flag and entry effect.

#include "DateTimePicture.h"
#include "DateTimePresentation.h"
#include "DegreeCelsiusGlyph.h"
#include "SignDotFont.h"
#include "TLedProgram.h"

#include <QSet>
#include <QtTest>

namespace {

using ItemProperties::CharacterSize;
using Mode = DateTimePresentation::Mode;
using Timer = DateTimePresentation::Timer;

const QString kFontCharacters = QStringLiteral("/0123456789:");
// The tests expect the clock "09:05" and the date "07/03/2026" from this moment, so the day comes
// before the month and the seconds are not shown.
const QDateTime kNineOFive(QDate(2026, 3, 7), QTime(9, 5, 42));

// Font codes as stored in showlab_1; the data rows expect any other value (0, 17 and 99 are tried)
// to be drawn in the small font.
constexpr quint8 kSmallCode = 32;
constexpr quint8 kMediumCode = 48;
constexpr quint8 kLargeCode = 64;

// Builds an item with only the fields these tests set: kind in nameint, font code in showlab_1,
// static flag in Check_BB as 1 or 0, entry effect in inmodeint, speed in inspeed and pause in
// stoptime.
TheAnimationItem item(quint8 kind, quint8 fontCode, bool isStatic = false, quint8 effect = 1, quint8 speed = 3,
                      quint8 pause = 5)
{
    TheAnimationItem it;
    it.nameint = kind;
    it.showlab_1 = fontCode;
    it.Check_BB = isStatic ? 1 : 0;
    it.inmodeint = effect;
    it.inspeed = speed;
    it.stoptime = pause;
    return it;
}

// Columns [first, first + width) of a picture.
DotGrid columns(const DotGrid& picture, int first, int width)
{
    // The part takes the picture's height; pasting at -first moves picture column first to column
    // 0 of the part.
    DotGrid part(width, picture.height());
    part.paste(picture, -first, 0);
    return part;
}

// True when any row of the column has a dot; the tests use it to check that separating or margin
// columns stay blank.
bool columnLit(const DotGrid& grid, int column)
{
    for (int row = 0; row < grid.height(); ++row)
        if (grid.dot(column, row))
            return true;
    return false;
}

} // namespace

// These types travel through QTest data columns and QFETCH, which need them registered as
// metatypes.
Q_DECLARE_METATYPE(ItemProperties::CharacterSize)
Q_DECLARE_METATYPE(TheAnimationItem)
Q_DECLARE_METATYPE(DotGrid)
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(Timer)

class TestDateTimePicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fonts_data();
    void fonts();
    void degreeSigns_data();
    void degreeSigns();
    void pictureOfItem_data();
    void pictureOfItem();
    void temperatureJoinsDigitsAndSign_data();
    void temperatureJoinsDigitsAndSign();
    void composesText_data();
    void composesText();
    void textForms_data();
    void textForms();
    void presentation_data();
    void presentation();
    void clockAtNineOFiveStandsCentred();
    void largeClockScrollsWithStillEffect();
    void staticLargeDateUsesMediumFontCentred();
};

// Cell geometry per size, and where it lands in the picture: a cell's row r is drawn on picture
// row firstRow + r.
void TestDateTimePicture::fonts_data()
{
    QTest::addColumn<CharacterSize>("size");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("shownRows");
    // The picture rows the digits light, so that they match the degree sign's "C".
    QTest::addColumn<int>("firstLitRow");
    QTest::addColumn<int>("lastLitRow");

    // Small cells sit from picture row 4, so digits lit on picture rows 4 to 10 use glyph rows 0
    // to 6.
    QTest::newRow("small") << CharacterSize::Small << 8 << 8 << 4 << 8 << 4 << 10;
    // Medium cells are 16 high, but only 15 rows from row 1 are shown; digits lit on picture rows
    // 2 to 12 use glyph rows 1 to 11.
    QTest::newRow("medium") << CharacterSize::Medium << 8 << 16 << 1 << 15 << 2 << 12;
    QTest::newRow("large") << CharacterSize::Large << 16 << 16 << 0 << 16 << 0 << 15;
}

void TestDateTimePicture::fonts()
{
    QFETCH(CharacterSize, size);
    QFETCH(int, cellWidth);
    QFETCH(int, cellHeight);
    QFETCH(int, firstRow);
    QFETCH(int, shownRows);
    QFETCH(int, firstLitRow);
    QFETCH(int, lastLitRow);

    const SignDotFont& font = SignDotFont::ofSize(size);
    QCOMPARE(font.cellWidth(), cellWidth);
    QCOMPARE(font.cellHeight(), cellHeight);
    QCOMPARE(font.firstRow(), firstRow);
    QCOMPARE(font.shownRows(), shownRows);

    QSet<QString> shapes;
    // Starting at cellHeight and -1 lets the first digit set both bounds; later digits only widen
    // them.
    int litFrom = cellHeight, litTo = -1;
    for (const QChar c : kFontCharacters) {
        const DotGrid& glyph = font.glyph(c);
        QVERIFY2(font.covers(c), qPrintable(QString(c)));
        QCOMPARE(glyph.width(), cellWidth);
        QCOMPARE(glyph.height(), cellHeight);
        // A firstLitRow of -1 means no dot is lit, as the space glyph shows further down.
        QVERIFY2(glyph.firstLitRow() >= 0, qPrintable(QStringLiteral("%1 draws nothing").arg(c)));
        // A dot on a row the picture does not show would be lost.
        QVERIFY2(glyph.lastLitRow() < shownRows, qPrintable(QString(c)));
        // Neighbouring cells must not run into each other.
        QVERIFY2(!columnLit(glyph, 0) || !columnLit(glyph, cellWidth - 1), qPrintable(QString(c)));
        // The joined rows form one string per shape, so the set catches two characters drawn
        // alike.
        const QString shape = glyph.rows().join(QLatin1Char('\n'));
        QVERIFY2(!shapes.contains(shape), qPrintable(QStringLiteral("%1 looks like another character").arg(c)));
        shapes.insert(shape);
        if (c.isDigit()) {
            litFrom = qMin(litFrom, glyph.firstLitRow());
            litTo = qMax(litTo, glyph.lastLitRow());
        }
    }
    // Glyph rows become picture rows by adding firstRow; for medium, 1 + 1 = 2 and 1 + 11 = 12.
    QCOMPARE(firstRow + litFrom, firstLitRow);
    QCOMPARE(firstRow + litTo, lastLitRow);

    // The space is covered, yet draws no dot.
    QVERIFY(font.covers(QLatin1Char(' ')));
    QCOMPARE(font.glyph(QLatin1Char(' ')).firstLitRow(), -1);
    // A letter, a hyphen and two non-ASCII characters are outside the font: not covered, and no
    // dot reads as lit.
    for (const QChar c : {QChar(u'A'), QChar(u'-'), QChar(0xB0), QChar(0x263A)}) {
        QVERIFY2(!font.covers(c), qPrintable(QString(c)));
        QVERIFY(!font.dot(c, 1, 1));
    }
    // Reading a column outside the cell on either side gives an unlit dot.
    QVERIFY(!font.dot(QLatin1Char('8'), -1, 3));
    QVERIFY(!font.dot(QLatin1Char('8'), cellWidth, 3));
}

// The sign's lit rows end where the digits of the same size end; for medium and large they also
// begin where the digits begin, while the small sign reaches one row higher.
void TestDateTimePicture::degreeSigns_data()
{
    QTest::addColumn<CharacterSize>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("firstLitRow");
    QTest::addColumn<int>("lastLitRow");

    QTest::newRow("small") << CharacterSize::Small << 16 << 3 << 10;
    QTest::newRow("medium") << CharacterSize::Medium << 16 << 2 << 12;
    QTest::newRow("large") << CharacterSize::Large << 24 << 0 << 15;
}

void TestDateTimePicture::degreeSigns()
{
    QFETCH(CharacterSize, size);
    QFETCH(int, width);
    QFETCH(int, firstLitRow);
    QFETCH(int, lastLitRow);

    const DotGrid& sign = DegreeCelsiusGlyph::ofSize(size);
    QCOMPARE(sign.width(), width);
    // Unlike font cells, the sign is already a full picture height, so it is placed without a row
    // offset.
    QCOMPARE(sign.height(), DotGrid::kPictureRows);
    QCOMPARE(sign.firstLitRow(), firstLitRow);
    QCOMPARE(sign.lastLitRow(), lastLitRow);
    // The sign ends in a blank column, so that it stays apart from what follows it on a scroll.
    QVERIFY(!columnLit(sign, width - 1));
}

// Expected widths are cells times cell width: a clock is 5 × 8 = 40, or 5 × 16 = 80 when large; a
// date is 10 × 8 = 80, or 160 when large.
void TestDateTimePicture::pictureOfItem_data()
{
    QTest::addColumn<TheAnimationItem>("item");
    QTest::addColumn<int>("width");
    // The picture is this text in this size; an empty text for none.
    QTest::addColumn<QString>("text");
    QTest::addColumn<CharacterSize>("drawnSize");

    using namespace KindCode;
    QTest::newRow("clock small") << item(kClock, kSmallCode) << 40 << "09:05" << CharacterSize::Small;
    QTest::newRow("clock medium") << item(kClock, kMediumCode) << 40 << "09:05" << CharacterSize::Medium;
    QTest::newRow("clock large") << item(kClock, kLargeCode) << 80 << "09:05" << CharacterSize::Large;
    // Unknown or zero font codes fall back to the small font.
    QTest::newRow("clock, unknown code as small") << item(kClock, 17) << 40 << "09:05" << CharacterSize::Small;
    QTest::newRow("clock, no code as small") << item(kClock, 0) << 40 << "09:05" << CharacterSize::Small;
    QTest::newRow("date small") << item(kDate, kSmallCode) << 80 << "07/03/2026" << CharacterSize::Small;
    QTest::newRow("date medium") << item(kDate, kMediumCode) << 80 << "07/03/2026" << CharacterSize::Medium;
    QTest::newRow("date large") << item(kDate, kLargeCode) << 160 << "07/03/2026" << CharacterSize::Large;
    QTest::newRow("date, unknown code as small") << item(kDate, 99) << 80 << "07/03/2026" << CharacterSize::Small;
    // A static date drops the year and shows "07/03", 5 cells of 8 = 40 columns.
    QTest::newRow("static date small") << item(kDate, kSmallCode, true) << 40 << "07/03" << CharacterSize::Small;
    QTest::newRow("static date medium") << item(kDate, kMediumCode, true) << 40 << "07/03" << CharacterSize::Medium;
    // Even when large is asked for, a static date is drawn in the medium font, keeping it 40
    // columns wide.
    QTest::newRow("static date large, medium font")
        << item(kDate, kLargeCode, true) << 40 << "07/03" << CharacterSize::Medium;
    // Temperature is two digits and the sign: 16 + 16 = 32, or 32 + 24 = 56 when large.
    QTest::newRow("temperature small") << item(kTemperature, kSmallCode) << 32 << "" << CharacterSize::Small;
    QTest::newRow("temperature medium") << item(kTemperature, kMediumCode) << 32 << "" << CharacterSize::Medium;
    QTest::newRow("temperature large") << item(kTemperature, kLargeCode) << 56 << "" << CharacterSize::Large;
    // Other kinds give an empty picture, width 0.
    QTest::newRow("text item") << item(kText, kSmallCode) << 0 << "" << CharacterSize::Small;
    QTest::newRow("animation item") << item(kFirstAnimation, kLargeCode) << 0 << "" << CharacterSize::Small;
}

void TestDateTimePicture::pictureOfItem()
{
    QFETCH(TheAnimationItem, item);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(CharacterSize, drawnSize);

    // Every row uses the same fixed moment, so the expected text never changes.
    const DotGrid picture = DateTimePicture::ofItem(item, kNineOFive);
    QCOMPARE(picture.width(), width);
    // The height of an empty picture is not checked.
    if (width > 0)
        QCOMPARE(picture.height(), DotGrid::kPictureRows);
    // Comparing with fromText checks text and font together without restating the dots.
    if (!text.isEmpty())
        QCOMPARE(picture.rows(), DateTimePicture::fromText(text, drawnSize).rows());
}

// The temperature picture is the digits "25" followed by the degree sign; digitColumns is two
// cells.
void TestDateTimePicture::temperatureJoinsDigitsAndSign_data()
{
    QTest::addColumn<CharacterSize>("size");
    QTest::addColumn<int>("digitColumns");

    QTest::newRow("small") << CharacterSize::Small << 16;
    QTest::newRow("medium") << CharacterSize::Medium << 16;
    QTest::newRow("large") << CharacterSize::Large << 32;
}

void TestDateTimePicture::temperatureJoinsDigitsAndSign()
{
    QFETCH(CharacterSize, size);
    QFETCH(int, digitColumns);

    // temperature() takes no reading; the tests expect it to show "25".
    const DotGrid picture = DateTimePicture::temperature(size);
    const DotGrid& sign = DegreeCelsiusGlyph::ofSize(size);
    QCOMPARE(picture.width(), digitColumns + sign.width());
    // The first digitColumns columns must be the same as "25" drawn by fromText in that size.
    QCOMPARE(columns(picture, 0, digitColumns).rows(), DateTimePicture::fromText(QStringLiteral("25"), size).rows());
    // The sign keeps its own rows, without the font's offset.
    QCOMPARE(columns(picture, digitColumns, sign.width()).rows(), sign.rows());
}

// Each text must draw exactly as sameAs does, at the given width.
void TestDateTimePicture::composesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CharacterSize>("size");
    QTest::addColumn<QString>("sameAs");
    QTest::addColumn<int>("width");

    // A hyphen is drawn as a slash; the font itself does not cover the hyphen.
    QTest::newRow("dash drawn as slash") << "07-03" << CharacterSize::Small << "07/03" << 40;
    // Three large cells: 3 × 16 = 48.
    QTest::newRow("dash drawn as slash, large") << "1-2" << CharacterSize::Large << "1/2" << 48;
    // "A" is not in the font, so it becomes a blank cell that still takes its 8 columns: 2 × 8 =
    // 16.
    QTest::newRow("unknown characters are blank cells") << "9A" << CharacterSize::Medium << "9 " << 16;
    // An empty text gives an empty picture of width 0.
    QTest::newRow("empty text, empty picture") << "" << CharacterSize::Large << "" << 0;
}

void TestDateTimePicture::composesText()
{
    QFETCH(QString, text);
    QFETCH(CharacterSize, size);
    QFETCH(QString, sameAs);
    QFETCH(int, width);

    const DotGrid picture = DateTimePicture::fromText(text, size);
    QCOMPARE(picture.width(), width);
    QCOMPARE(picture.rows(), DateTimePicture::fromText(sameAs, size).rows());
}

void TestDateTimePicture::textForms_data()
{
    // Exact dots, one string per picture row: '#' is lit and '.' is not.
    QTest::addColumn<DotGrid>("picture");
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("clock 09:05 small") << DateTimePicture::clock(QTime(9, 5), CharacterSize::Small) << QStringList{
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "..###.....###.............###....#####..",
        ".#...#...#...#.....#.....#...#...#......",
        ".#..##...#...#...........#..##...####...",
        ".#.#.#....####...........#.#.#.......#..",
        ".##..#.......#...........##..#.......#..",
        ".#...#......#......#.....#...#...#...#..",
        "..###.....##..............###.....###...",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
    };
    // The two medium digits take 8 columns each on rows 2 to 12, followed by the 16-column sign.
    QTest::newRow("temperature medium") << DateTimePicture::temperature(CharacterSize::Medium) << QStringList{
        "................................",
        "................................",
        "..####...######..##.....####....",
        ".#....#..#......#..#...#....#...",
        "......#..#......#..#...#........",
        "......#..#.......##....#........",
        ".....#...#####.........#........",
        "....#.........#........#........",
        "...#..........#........#........",
        "..#...........#........#........",
        ".#............#........#........",
        ".#.......#....#........#....#...",
        ".######...####..........####....",
        "................................",
        "................................",
        "................................",
    };
    // In the large font each dot is doubled both ways, so every row appears twice and five cells
    // fill 80 columns.
    QTest::newRow("date 07/03 large") << DateTimePicture::fromText(QStringLiteral("07/03"), CharacterSize::Large)
                                      << QStringList{
        "....########......############..............##......########........########....",
        "....########......############..............##......########........########....",
        "..##......####..............##............##......##......####..............##..",
        "..##......####..............##............##......##......####..............##..",
        "..##....##..##............##..............##......##....##..##........######....",
        "..##....##..##............##..............##......##....##..##........######....",
        "..##..##....##..........##..............##........##..##....##..............##..",
        "..##..##....##..........##..............##........##..##....##..............##..",
        "..####......##........##..............##..........####......##..............##..",
        "..####......##........##..............##..........####......##..............##..",
        "..##........##........##............##............##........##..............##..",
        "..##........##........##............##............##........##..............##..",
        "..##........##........##............##............##........##....##........##..",
        "..##........##........##............##............##........##....##........##..",
        "....########..........##..........##................########........########....",
        "....########..........##..........##................########........########....",
    };
    // clang-format on
}

void TestDateTimePicture::textForms()
{
    QFETCH(DotGrid, picture);
    QFETCH(QStringList, expected);
    QCOMPARE(picture.rows(), expected);
}

// Expected presentation per item: mode, timer, effect code, scroll interval, pause and where the
// picture stands in the window.
void TestDateTimePicture::presentation_data()
{
    QTest::addColumn<TheAnimationItem>("item");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<Timer>("timer");
    QTest::addColumn<int>("effectCode");
    QTest::addColumn<int>("scrollIntervalMs");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("layoutColumn");
    QTest::addColumn<int>("layoutWidth");

    using namespace KindCode;
    // item(kind, font code, static, effect, speed, pause)
    QTest::newRow("static date: still, effect unused")
        << item(kDate, kSmallCode, true, 5, 3, 5) << Mode::StillCentred << Timer::None << 0 << 0 << 0 << 0 << 0;
    // Static items stay still and centred with no timer, and every number is 0 whatever the
    // effect, speed and pause.
    QTest::newRow("static large date: still")
        << item(kDate, kLargeCode, true, 1, 7, 9) << Mode::StillCentred << Timer::None << 0 << 0 << 0 << 0 << 0;
    // Moving dates scroll on the text scroll timer with effect code 0; across the rows the
    // interval is 19 ms per speed step, so 1 gives 19, 2 gives 38 and 7 gives 133.
    QTest::newRow("moving date scrolls, effect unused")
        << item(kDate, kMediumCode, false, 1, 2, 5) << Mode::Scroll << Timer::TextScroll << 0 << 38 << 0 << 0 << 0;
    QTest::newRow("large clock scrolls with effect 1")
        << item(kClock, kLargeCode, false, 1, 7, 3) << Mode::Scroll << Timer::TextScroll << 0 << 133 << 0 << 0 << 0;
    // A large moving temperature scrolls even though it asks for effect 8.
    QTest::newRow("large temperature scrolls with effect 8")
        << item(kTemperature, kLargeCode, false, 8, 1, 3) << Mode::Scroll << Timer::TextScroll << 0 << 19 << 0 << 0
        << 0;
    // The pause is 2000 ms per stoptime step, so 5 gives 10000; the 40-column clock stands at
    // column (48 − 40) / 2 = 4.
    QTest::newRow("small clock, effect 1 on the clock timer")
        << item(kClock, kSmallCode, false, 1, 3, 5) << Mode::Effect << Timer::Clock << 1 << 0 << 10000 << 4 << 40;
    QTest::newRow("medium clock, effect 18")
        << item(kClock, kMediumCode, false, 18, 1, 9) << Mode::Effect << Timer::Clock << 18 << 0 << 18000 << 4 << 40;
    // An unknown font code lays out like the small font: 40 columns at column 4.
    QTest::newRow("clock with an unknown font code as small")
        << item(kClock, 17, false, 3, 1, 1) << Mode::Effect << Timer::Clock << 3 << 0 << 2000 << 4 << 40;
    // Temperature has its own timer; its 32 columns stand at (48 − 32) / 2 = 8, and a pause of 1
    // gives 2000 ms.
    QTest::newRow("small temperature on its own timer")
        << item(kTemperature, kSmallCode, false, 2, 5, 1) << Mode::Effect << Timer::Temperature << 2 << 0 << 2000 << 8
        << 32;
    QTest::newRow("medium temperature, effect 13") << item(kTemperature, kMediumCode, false, 13, 5, 7) << Mode::Effect
                                                   << Timer::Temperature << 13 << 0 << 14000 << 8 << 32;
}

void TestDateTimePicture::presentation()
{
    QFETCH(TheAnimationItem, item);
    QFETCH(Mode, mode);
    QFETCH(Timer, timer);
    QFETCH(int, effectCode);
    QFETCH(int, scrollIntervalMs);
    QFETCH(int, pauseMs);
    QFETCH(int, layoutColumn);
    QFETCH(int, layoutWidth);

    // of returns an empty optional for kinds it does not present, as the end of this test checks.
    const std::optional<DateTimePresentation> chosen = DateTimePresentation::of(item);
    QVERIFY(chosen);
    QCOMPARE(chosen->mode, mode);
    QCOMPARE(chosen->timer, timer);
    QCOMPARE(chosen->effectCode, effectCode);
    QCOMPARE(chosen->scrollIntervalMs, scrollIntervalMs);
    QCOMPARE(chosen->pauseMs, pauseMs);
    QCOMPARE(chosen->layoutColumn, layoutColumn);
    QCOMPARE(chosen->layoutWidth, layoutWidth);
    if (mode == Mode::Effect) {
        // The layout is where the centred picture stands.
        const DotGrid picture = DateTimePicture::ofItem(item, kNineOFive);
        QCOMPARE(picture.width(), layoutWidth);
        // Worked for the clock: (48 − 40) / 2 = 4, with the 48-column window checked in
        // clockAtNineOFiveStandsCentred.
        QCOMPARE((DateTimePresentation::kWindowColumns - picture.width()) / 2, layoutColumn);
    }

    // Other kinds are not presented here.
    TheAnimationItem text = item;
    text.nameint = KindCode::kText;
    QVERIFY(!DateTimePresentation::of(text));
}

// A small moving clock enters with its effect and stands centred in the window.
void TestDateTimePicture::clockAtNineOFiveStandsCentred()
{
    const TheAnimationItem clock = item(KindCode::kClock, kSmallCode, false, 1);
    const std::optional<DateTimePresentation> chosen = DateTimePresentation::of(clock);
    QVERIFY(chosen);
    QCOMPARE(chosen->mode, Mode::Effect);
    QCOMPARE(chosen->effectCode, 1);

    // At 59 seconds the clock still shows 09:05, so the minutes are not rounded up.
    const DotGrid picture = DateTimePicture::ofItem(clock, QDateTime(QDate(2026, 1, 1), QTime(9, 5, 59)));
    const DotGrid window = picture.centredIn(DateTimePresentation::kWindowColumns);
    QCOMPARE(window.width(), 48);
    // Five cells of 8 dots on columns 4 to 43, nothing lit around them.
    const SignDotFont& font = SignDotFont::ofSize(CharacterSize::Small);
    const QString shown = QStringLiteral("09:05");
    for (int i = 0; i < shown.size(); ++i) {
        // Each window cell is moved up by firstRow so it lines up with the glyph's own rows before
        // they are compared.
        DotGrid cell(8, font.shownRows());
        cell.paste(columns(window, 4 + 8 * i, 8), 0, -font.firstRow());
        QCOMPARE(cell.rows(), font.glyph(shown[i]).rows());
    }
    // Margins of four columns on each side stay unlit.
    for (int column : {0, 1, 2, 3, 44, 45, 46, 47})
        QVERIFY2(!columnLit(window, column), qPrintable(QString::number(column)));
    // The centred window holds the picture unchanged in columns 4 to 43.
    QCOMPARE(columns(window, 4, 40), picture);
}

// An 80-column large clock is wider than the window, so it scrolls although effect 1 is set; speed
// 2 gives 38 ms.
void TestDateTimePicture::largeClockScrollsWithStillEffect()
{
    const TheAnimationItem clock = item(KindCode::kClock, kLargeCode, false, 1, 2);
    const std::optional<DateTimePresentation> chosen = DateTimePresentation::of(clock);
    QVERIFY(chosen);
    QCOMPARE(chosen->mode, Mode::Scroll);
    QCOMPARE(chosen->timer, Timer::TextScroll);
    QCOMPARE(chosen->scrollIntervalMs, 38);
    const DotGrid picture = DateTimePicture::ofItem(clock, kNineOFive);
    QCOMPARE(picture.width(), 80);
    QVERIFY(picture.width() > DateTimePresentation::kWindowColumns);
}

// A static item asking for the large font is drawn as a medium "07/03" that fits the window.
void TestDateTimePicture::staticLargeDateUsesMediumFontCentred()
{
    TheAnimationItem date = item(KindCode::kDate, kLargeCode, true, 1);
    std::optional<DateTimePresentation> chosen = DateTimePresentation::of(date);
    QVERIFY(chosen);
    QCOMPARE(chosen->mode, Mode::StillCentred);
    DotGrid picture = DateTimePicture::ofItem(date, kNineOFive);
    QCOMPARE(picture.rows(), DateTimePicture::fromText(QStringLiteral("07/03"), CharacterSize::Medium).rows());
    const DotGrid window = picture.centredIn(DateTimePresentation::kWindowColumns);
    QCOMPARE(columns(window, 4, 40), picture);
    for (int column : {0, 1, 2, 3, 44, 45, 46, 47})
        QVERIFY(!columnLit(window, column));

    // Set back to moving: the full date in the large font, scrolling.
    date.Check_BB = 0;
    chosen = DateTimePresentation::of(date);
    QVERIFY(chosen);
    QCOMPARE(chosen->mode, Mode::Scroll);
    picture = DateTimePicture::ofItem(date, kNineOFive);
    // Ten large cells: 10 × 16 = 160.
    QCOMPARE(picture.width(), 160);
    QCOMPARE(picture.rows(), DateTimePicture::fromText(QStringLiteral("07/03/2026"), CharacterSize::Large).rows());
}

QTEST_GUILESS_MAIN(TestDateTimePicture)
#include "TestDateTimePicture.moc"
