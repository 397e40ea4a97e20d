/*
 * Checks that the effect names shown in each language describe what their code does on screen.
 * previewOf runs EffectEngine on a test picture and puts the first frames into words, such as
 * "moves in at the top left" or "revealed at the middle rows". Each list position is mapped to its
 * code through ItemCodes, and that code's preview is compared with the expected words. The name
 * read from every shipped language file must then match EffectNames::load. Further tests check
 * that the shipped configuration carries the French names, and how configured names give way to
 * the language's names.
 */
#include "EffectEngine.h"
#include "EffectNames.h"
#include "IniFile.h"
#include "ItemCodes.h"
#include "PreviewFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using PreviewFixture::centredText;
using PreviewFixture::framedPicture;

namespace {

// The share directory comes from the CROSS_SHARE_DIR build definition.
const QString kShare = QStringLiteral(CROSS_SHARE_DIR);
const QStringList kLanguages = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

// Language files live at language/<NAME>.ini under the share directory.
IniFile languageFile(const QString& language)
{
    return IniFile(QDir(kShare).filePath(QStringLiteral("language/") + language + QStringLiteral(".ini")));
}

// What the preview of a code shows, in words: how the picture first shows
// itself in the text window. A picture that "moves in" shows dots the held
// picture does not have there; one that is "revealed" shows the held
// picture's own dots, part by part.
QString previewOf(int code)
{
    // The picture starts with pause code 1 at time 0, and every tick is at time 1.
    const PreviewPicture picture = framedPicture(40);
    const QString held = centredText(picture);
    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    engine.start(picture, code, 1, EffectTable::Timer::Clock, 0, &view, &buffer);
    // The pause (2 s) never passes: every tick draws the entering picture.
    QStringList frames{view.windowText()};
    for (int t = 0; t < 4; ++t) {
        engine.tick(1, &view, &buffer);
        frames << view.windowText();
    }
    // The held text with every '#' turned to '.' is the same window with nothing lit.
    const QString empty = QString(held).replace(QLatin1Char('#'), QLatin1Char('.'));
    // Still means the start frame, the first tick and the fourth tick all show the held picture.
    if (frames.at(0) == held && frames.at(1) == held && frames.at(4) == held)
        return QStringLiteral("still");
    // Blinking means held, dark and held again on ticks 1 to 3.
    if (frames.at(1) == held && frames.at(2) == empty && frames.at(3) == held)
        return QStringLiteral("blinks");
    // A fade is recognised by any '+' in the first tick's frame.
    if (frames.at(1).contains(QLatin1Char('+')))
        return QStringLiteral("fades in");

    // Where the light of the first frame with light stands, and whether the
    // first two such frames show only dots of the held picture.
    view = LedView();
    buffer = DisplayBuffer();
    engine.start(picture, code, 1, EffectTable::Timer::Clock, 0, &view, &buffer);
    const QStringList heldRows = held.split(QLatin1Char('\n'));
    int minRow = 99, maxRow = -1, minCol = 99, maxCol = -1, count = 0, sum = 0;
    bool inPlace = true;
    bool sides = false, middle = false;
    int framesWithLight = 0;
    // Ticking stops once two frames with light have been seen, or after 100 ticks.
    for (int t = 0; t < 100 && framesWithLight < 2; ++t) {
        engine.tick(1, &view, &buffer);
        const QStringList rows = view.windowText().split(QLatin1Char('\n'));
        const bool first = framesWithLight == 0;
        bool light = false;
        for (int r = 0; r < LedView::kWindowRows; ++r) {
            for (int c = 0; c < LedView::kSize; ++c) {
                if (rows.at(r).at(c) != QLatin1Char('#'))
                    continue;
                light = true;
                // inPlace covers both lit frames, while the bounds, count and column sum come from
                // the first one only.
                inPlace = inPlace && heldRows.at(r).at(c) == QLatin1Char('#');
                if (!first)
                    continue;
                minRow = qMin(minRow, r);
                maxRow = qMax(maxRow, r);
                minCol = qMin(minCol, c);
                maxCol = qMax(maxCol, c);
                ++count;
                sum += c;
                (c < 12 || c > 35 ? sides : middle) = true;
            }
        }
        framesWithLight += light ? 1 : 0;
    }
    QString across;
    const double meanColumn = double(sum) / count;
    // For code 13, the first lit frame is row 0 of the band at columns 4 to 11, all held dots.
    // maxRow 0 gives "top" and mean column 7.5 gives "left", so the result is "revealed at the top
    // left".
    if (sides && !middle && minCol < 12 && maxCol > 35)
        across = QStringLiteral("sides");
    else if (meanColumn < 21)
        across = QStringLiteral("left");
    else if (meanColumn > 26)
        across = QStringLiteral("right");
    else if (maxCol - minCol < 16)
        across = QStringLiteral("middle");
    QString down;
    // "top" means rows 0 to 3 only, "bottom" rows 12 and below only, and "middle rows" lies within
    // rows 5 to 10.
    if (maxRow <= 3)
        down = QStringLiteral("top");
    else if (minRow >= 12)
        down = QStringLiteral("bottom");
    else if (minRow >= 5 && maxRow <= 10)
        down = QStringLiteral("middle rows");
    QStringList where{down, across};
    where.removeAll(QString());
    return (inPlace ? QStringLiteral("revealed at the ") : QStringLiteral("moves in at the ")) +
           where.join(QLatin1Char(' '));
}

} // namespace

class TestEffectNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesSayWhatTheCodeDoes_data();
    void namesSayWhatTheCodeDoes();
    void shippedConfigurationNamesAreTheFrenchOnes();
    void userNamesStayShippedOnesFollowTheLanguage_data();
    void userNamesStayShippedOnesFollowTheLanguage();
};

void TestEffectNames::namesSayWhatTheCodeDoes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("english");

    // The English name is checked here; the other languages translate it
    // (each language names each code once).
    const struct
    {
        int code;
        const char* preview;
        const char* english;
    } rows[] = {
        {1, "still", "Still"},
        {2, "blinks", "Blinking"},
        {3, "moves in at the right", "From the right"},
        {4, "moves in at the left", "From the left"},
        {5, "moves in at the top", "From the top"},
        {6, "moves in at the bottom", "From the bottom"},
        {7, "moves in at the sides", "From both sides to the middle"},
        {8, "moves in at the middle", "From the middle to the sides"},
        {9, "moves in at the top right", "Diagonally from the top right"},
        {10, "moves in at the bottom right", "Diagonally from the bottom right"},
        {11, "moves in at the top left", "Diagonally from the top left"},
        {12, "moves in at the bottom left", "Diagonally from the bottom left"},
        {13, "revealed at the top left", "Bands from left to right"},
        {14, "revealed at the top right", "Bands from right to left"},
        {15, "revealed at the middle rows", "Opening from the middle upwards and downwards"},
        {16, "fades in", "Fade"},
        {18, "revealed at the left", "Wipe from the left"},
    };
    int position = 0;
    for (const auto& row : rows) {
        QTest::addRow("position %d, code %d", position, row.code)
            << position << row.code << QString::fromLatin1(row.preview) << QString::fromLatin1(row.english);
        ++position;
    }
    // There must be exactly one row per list position.
    QCOMPARE(position, EffectNames::kCodeCount);
}

// The name a list position shows is the name of the code that position
// stores, and that code does on screen what the name says.
void TestEffectNames::namesSayWhatTheCodeDoes()
{
    QFETCH(int, position);
    QFETCH(int, code);
    QFETCH(QString, preview);
    QFETCH(QString, english);

    QCOMPARE(int(ItemCodes::effectCodeOfPosition(position)), code);
    QCOMPARE(previewOf(code), preview);

    const IniFile config(QDir(kShare).filePath(QStringLiteral("vivizudu.ini")));
    for (const QString& language : kLanguages) {
        const IniFile file = languageFile(language);
        // Names are loaded from the shipped configuration together with the language file.
        const EffectNames names = EffectNames::load(config, file);
        QCOMPARE(names.entry.size(), EffectNames::kCodeCount);
        // The expected name is read directly from the language file's Effects section, under the
        // key for this code.
        const QString name = file.readString(QStringLiteral("Effects"), EffectNames::languageKey(code));
        QVERIFY2(!name.isEmpty(), qPrintable(language));
        QCOMPARE(names.entry.at(position), name);
        // The exit list starts with the name for no effect, so position p is found at exit index p
        // + 1.
        QCOMPARE(names.exit.at(position + 1), name);
        // No two positions may share a name in one language.
        QCOMPARE(names.entry.count(name), 1);
        if (language == QLatin1String("ENGLISH"))
            QCOMPARE(name, english);
    }
}

void TestEffectNames::shippedConfigurationNamesAreTheFrenchOnes()
{
    const IniFile config(QDir(kShare).filePath(QStringLiteral("vivizudu.ini")));
    const IniFile french = languageFile(QStringLiteral("FRANCAIS"));
    // The shipped [mode] section must hold kCodeCount entries and the no-effect name from
    // shippedConfigNoEffect.
    QCOMPARE(config.readInt(QStringLiteral("mode"), QStringLiteral("count"), 0), EffectNames::kCodeCount);
    QCOMPARE(config.readString(QStringLiteral("mode"), QStringLiteral("no")), EffectNames::shippedConfigNoEffect());
    for (int position = 0; position < EffectNames::kCodeCount; ++position) {
        // Configuration keys count from 1, so position 0 is mode1.
        const QString shipped = config.readString(QStringLiteral("mode"), QStringLiteral("mode%1").arg(position + 1));
        QCOMPARE(shipped, EffectNames::shippedConfigNames().at(position));
        // Each shipped name equals the French name of the code stored at that position.
        QCOMPARE(shipped, french.readString(QStringLiteral("Effects"),
                                            EffectNames::languageKey(ItemCodes::effectCodeOfPosition(position))));
    }
}

void TestEffectNames::userNamesStayShippedOnesFollowTheLanguage_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QStringList>("entries"); // the first three
    QTest::addColumn<QString>("none");
    QTest::addColumn<int>("count");

    // With no [mode] section at all, every name comes from the English file: "None" and 17
    // entries.
    QTest::newRow("no section") << QByteArray() << QStringList{"Still", "Blinking", "From the right"} << "None" << 17;
    // Names equal to the ones shipped now are replaced by the language's names.
    QTest::newRow("as shipped now") << QByteArray(
                                           "count=17\nno=Non\nmode1=Fixe\nmode2=Clignotant\nmode3=Par la droite\n")
                                    << QStringList{"Still", "Blinking", "From the right"} << "None" << 17;
    // Earlier releases named code 2 "Défilement continu": those names were
    // never the user's, and give way.
    QTest::newRow("as shipped earlier")
        << QByteArray("count=18\nno=Non\nmode1=Apparition\nmode2=Défilement continu\nmode3=Défilement à gauche\n"
                      "mode16=Rotation\nmode18=Explosion\n")
        << QStringList{"Still", "Blinking", "From the right"} << "None" << 17;
    // "Défilement continu" is kept at mode3 because it was only ever shipped at mode2; "Rien" and
    // "Mon clignotement" are the user's as well.
    QTest::newRow("the user's own names stay")
        << QByteArray("no=Rien\nmode2=Mon clignotement\nmode3=Défilement continu\n")
        << QStringList{"Still", "Mon clignotement", "Défilement continu"} << "Rien" << 17;
    // A count below kCodeCount shortens both lists: 2 entries and 3 exit names.
    QTest::newRow("fewer entries") << QByteArray("count=2\n") << QStringList{"Still", "Blinking"} << "None" << 2;
    // A count above kCodeCount is held to 17.
    QTest::newRow("no code 17 or beyond")
        << QByteArray("count=40\n") << QStringList{"Still", "Blinking", "From the right"} << "None" << 17;
}

// A name in the configuration is the user's only when it is none the
// configuration was shipped with, at that position.
void TestEffectNames::userNamesStayShippedOnesFollowTheLanguage()
{
    QFETCH(QByteArray, mode);
    QFETCH(QStringList, entries);
    QFETCH(QString, none);
    QFETCH(int, count);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("vivizudu.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is created even when empty, so "no section" still loads a real, empty file.
    if (!mode.isEmpty())
        file.write("[mode]\n" + mode);
    file.close();
    const EffectNames names = EffectNames::load(IniFile(file.fileName()), languageFile(QStringLiteral("ENGLISH")));
    QCOMPARE(names.entry.size(), count);
    // The exit list is always one longer, for its leading no-effect name.
    QCOMPARE(names.exit.size(), count + 1);
    QCOMPARE(names.entry.mid(0, entries.size()), entries);
    QCOMPARE(names.exit.first(), none);
    if (count == EffectNames::kCodeCount)
        QCOMPARE(names.entry.last(), QStringLiteral("Wipe from the left"));

    // A language file without the names (one from an earlier release) shows
    // the shipped French names, which also say what each code does.
    const EffectNames fallback = EffectNames::load(IniFile(file.fileName()), IniFile(dir.filePath("none.ini")));
    QCOMPARE(fallback.entry.value(0), QStringLiteral("Fixe"));
}

QTEST_MAIN(TestEffectNames)
#include "TestEffectNames.moc"
