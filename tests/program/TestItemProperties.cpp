// The property panel's rules: what each control stores, what the panel
// shows for an item in each mode, and the text2 line fields.

#include "ItemProperties.h"
#include "TLedProgram.h"

#include <QTest>

using namespace ItemProperties;

// Registering CaretEvent and the optional Caret lets caretMoves_data use them as column types and
// lets QFETCH read them back in caretMoves.
Q_DECLARE_METATYPE(ItemProperties::CaretEvent)
Q_DECLARE_METATYPE(std::optional<ItemProperties::Caret>)

namespace {

// This is the effect count given to effectsOffered and panelView for a full list. Kinds that cap
// their own list, such as mbtext at 4, still report fewer than this.
constexpr int kEffects = 18;

// Builds an item whose fields differ from what most tests write, so any change shows. inspeed 3
// and stoptime 5 are both listed bar values. showlab 1 sets the cross bit, as packedChoices shows
// 48 becoming 49. Both effect fields start equal, so one setter call can be checked on both.
TheAnimationItem item(quint8 kind, quint8 effect = 3, quint8 showlab1 = 48, quint8 staticFlag = 0)
{
    TheAnimationItem i;
    i.nameint = kind;
    i.inmodeint = i.outmodeint = effect;
    i.inspeed = 3;
    i.stoptime = 5;
    i.showlab = 1;
    i.showlab_1 = showlab1;
    i.Check_BB = staticFlag;
    i.datastring = QStringLiteral("AB");
    return i;
}

} // namespace

class TestItemProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void effectPositions_data();
    void effectPositions();
    void effectsPerKind();
    void bars_data();
    void bars();
    void staticDisplay_data();
    void staticDisplay();
    void packedChoices();
    void characterAndFontSizes_data();
    void characterAndFontSizes();
    void editMode_data();
    void editMode();
    void enabling_data();
    void enabling();
    void loadedValues();
    void lineCharacters_data();
    void lineCharacters();
    void lineText();
    void caretMoves_data();
    void caretMoves();
};

// Each row pairs a list position with the code stored in both effect fields, then checks the
// reverse for a loaded code. Positions 0 to 15 store position plus one, so 3 gives 4. Position 16
// stores 18, so code 17 is never written, yet a loaded 17 still selects position 16. Position -1
// stores 0.
void TestItemProperties::effectPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("codeLoaded");
    QTest::addColumn<int>("positionLoaded");
    QTest::newRow("first") << 0 << 1 << 1 << 0;
    QTest::newRow("fourth") << 3 << 4 << 4 << 3;
    QTest::newRow("15") << 15 << 16 << 16 << 15;
    QTest::newRow("16 stores 18") << 16 << 18 << 18 << 16;
    QTest::newRow("17 never stored, loads at 16") << 16 << 18 << 17 << 16;
    QTest::newRow("none") << -1 << 0 << 0 << -1;
}

void TestItemProperties::effectPositions()
{
    QFETCH(int, position);
    QFETCH(int, code);
    QFETCH(int, codeLoaded);
    QFETCH(int, positionLoaded);
    // A clock item offers all kEffects entries, so every position in the rows can be reached.
    // Effect 5 differs from every code the rows write.
    TheAnimationItem i = item(KindCode::kClock, 5);
    setEffect(i, position);
    QCOMPARE(int(i.inmodeint), code);
    QCOMPARE(int(i.outmodeint), code);
    // Checks the loading direction on its own, before panelView runs it as part of showing a whole
    // item.
    QCOMPARE(effectPositionOf(quint8(codeLoaded)), positionLoaded);
    i.inmodeint = quint8(codeLoaded);
    QCOMPARE(panelView(i, true, kEffects).effectPosition, positionLoaded);
}

void TestItemProperties::effectsPerKind()
{
    // Text offers at most 4 effects and text2 2, and the list size given can cap them further.
    // Time and temperature take the whole list, while animation and date take none.
    QCOMPARE(effectsOffered(TLedProgram::mbtext, kEffects), 4);
    QCOMPARE(effectsOffered(TLedProgram::mbtext2, kEffects), 2);
    QCOMPARE(effectsOffered(TLedProgram::mbtime, kEffects), kEffects);
    QCOMPARE(effectsOffered(TLedProgram::mbtemp, 7), 7);
    QCOMPARE(effectsOffered(TLedProgram::mbAnimination, kEffects), 0);
    QCOMPARE(effectsOffered(TLedProgram::mbdate, kEffects), 0);
    QCOMPARE(effectsOffered(TLedProgram::mbtext, 3), 3); // a short list from the ini file
    // A code the kind does not offer selects nothing.
    QCOMPARE(panelView(item(KindCode::kText, 6), true, kEffects).effectPosition, -1);
    // Code 4 sits at position 3, the last of the four text effects. The code 6 just above is
    // beyond that range and so selects nothing.
    QCOMPARE(panelView(item(KindCode::kText, 4), true, kEffects).effectPosition, 3);
}

// Speed positions 1 to 5 hold 7, 5, 3, 2, 1, and pause positions hold 1, 3, 5, 7, 9. listed is
// true when barValue maps the position back to the same value. An unlisted value takes the nearest
// listed one.
void TestItemProperties::bars_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("listed");
    const int speeds[] = {7, 5, 3, 2, 1};
    const int pauses[] = {1, 3, 5, 7, 9};
    for (int p = 1; p <= 5; ++p) {
        QTest::addRow("speed %d", speeds[p - 1]) << 0 << speeds[p - 1] << p << true;
        QTest::addRow("pause %d", pauses[p - 1]) << 1 << pauses[p - 1] << p << true;
    }
    // Values only a program file brings: the nearest listed value, the lower position on a tie.
    QTest::newRow("speed 0") << 0 << 0 << 5 << false;
    // 4 is 1 away from 5 at position 2 and 1 away from 3 at position 3, and the lower position, 2,
    // wins.
    QTest::newRow("speed 4 ties 5 and 3") << 0 << 4 << 2 << false;
    QTest::newRow("speed 6 ties 7 and 5") << 0 << 6 << 1 << false;
    // 255 is nearest to 7, the first speed, so it lands at position 1. Speed 0 above is nearest to
    // 1 and lands at position 5.
    QTest::newRow("speed 255") << 0 << 255 << 1 << false;
    QTest::newRow("pause 0") << 1 << 0 << 1 << false;
    QTest::newRow("pause 4 ties 3 and 5") << 1 << 4 << 2 << false;
    // 8 ties between 7 at position 4 and 9 at position 5, so it takes 4. Pause 200 is nearest to 9
    // and takes 5.
    QTest::newRow("pause 8") << 1 << 8 << 4 << false;
    QTest::newRow("pause 200") << 1 << 200 << 5 << false;
}

void TestItemProperties::bars()
{
    QFETCH(int, style);
    QFETCH(int, value);
    QFETCH(int, position);
    QFETCH(bool, listed);
    // Speedchange turns a value into a bar position. barValue turns the position back into a
    // value, which equals the input only for listed values.
    QCOMPARE(Speedchange(style, value), position);
    QCOMPARE(int(barValue(style, position)) == value, listed);

    TheAnimationItem i = item(KindCode::kClock);
    (style == 0 ? i.inspeed : i.stoptime) = quint8(value);
    // The copy proves panelView only reads the item. Showing an unlisted value moves the bar to a
    // rounded position but leaves the stored value as it was.
    const TheAnimationItem before = i;
    const PanelView view = panelView(i, true, kEffects);
    QCOMPARE(style == 0 ? view.speedPosition : view.pausePosition, position);
    QVERIFY(i == before);
}

// Turning a date static on writes Check_BB 1, effect code 1 and showlab 1. A large showlab_1 64 is
// also brought down to medium 48, with showlab 49 and fontsize 12. Turning a date off gives effect
// 3 and keeps the size. Animation keeps its effect either way. Text, text2 and clock refuse and
// return false.
void TestItemProperties::staticDisplay_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("showlab1");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("checkBB");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("showlab");
    QTest::addColumn<int>("showlab1After");
    QTest::addColumn<int>("fontsize");
    QTest::newRow("animation on") << int(KindCode::kFirstAnimation) << 48 << true << true << 1 << 3 << 1 << 48 << 0;
    QTest::newRow("animation off") << int(KindCode::kFirstAnimation) << 48 << false << true << 0 << 3 << 1 << 48 << 0;
    QTest::newRow("date on") << int(KindCode::kDate) << 48 << true << true << 1 << 1 << 1 << 48 << 0;
    QTest::newRow("large date on becomes medium")
        << int(KindCode::kDate) << 64 << true << true << 1 << 1 << 49 << 48 << 12;
    QTest::newRow("date off") << int(KindCode::kDate) << 48 << false << true << 0 << 3 << 1 << 48 << 0;
    QTest::newRow("large date off") << int(KindCode::kDate) << 64 << false << true << 0 << 3 << 1 << 64 << 0;
    QTest::newRow("text refused") << int(KindCode::kText) << 96 << true << false << 0 << 3 << 1 << 96 << 0;
    QTest::newRow("text2 refused") << int(KindCode::kText2) << 96 << true << false << 0 << 3 << 1 << 96 << 0;
    QTest::newRow("clock refused") << int(KindCode::kClock) << 48 << true << false << 0 << 3 << 1 << 48 << 0;
}

void TestItemProperties::staticDisplay()
{
    QFETCH(int, kind);
    QFETCH(int, showlab1);
    QFETCH(bool, on);
    QFETCH(bool, changed);
    QFETCH(int, checkBB);
    QFETCH(int, effect);
    QFETCH(int, showlab);
    QFETCH(int, showlab1After);
    QFETCH(int, fontsize);
    // The item starts with the opposite static flag, so a refused call shows up as Check_BB
    // keeping that starting value.
    TheAnimationItem i = item(quint8(kind), 3, quint8(showlab1), on ? 0 : 1);
    // outmodeint is zeroed first, so the check below proves setStatic writes only inmodeint, never
    // outmodeint.
    i.outmodeint = 0;
    QCOMPARE(setStatic(i, on), changed);
    QCOMPARE(int(i.Check_BB), changed ? checkBB : (on ? 0 : 1));
    QCOMPARE(int(i.inmodeint), effect);
    QCOMPARE(int(i.outmodeint), 0);
    QCOMPARE(int(i.showlab), showlab);
    QCOMPARE(int(i.showlab_1), showlab1After);
    QCOMPARE(int(i.fontsize), fontsize);
}

// showlab packs the character size and the cross bit together. 48 with the cross option gives 49.
// Choosing Small replaces only the size part, giving 33, or 32 plus the cross bit. Clearing the
// cross option then leaves 32.
void TestItemProperties::packedChoices()
{
    // The cross option keeps the size, the size keeps the cross option.
    TheAnimationItem i = item(KindCode::kClock);
    i.showlab = 48;
    i.setCrossOption(true);
    QCOMPARE(int(i.showlab), 49);
    setCharacterSize(i, CharacterSize::Small);
    QCOMPARE(int(i.showlab), 33);
    QVERIFY(i.crossOption());
    i.setCrossOption(false);
    QCOMPARE(int(i.showlab), 32);

    // The panel shows what the item holds, an older file's high invert bit too.
    i.fontbold = 0x41;
    i.setCrossOption(true);
    // fontbold 0x41 lacks the 16 bit that applyKindButton uses for inversion, yet the panel still
    // reports inversion from this older bit.
    const PanelView view = panelView(i, true, 18);
    QVERIFY(view.inversionOn);
    QVERIFY(view.crossOn);
}

// The size buttons small, medium and large set the high nibble of showlab to 0x2, 0x3 or 0x4,
// keeping the low bit of 0x71. They write showlab_1 32, 48 or 64 and fontsize 9, 12 or 16. List
// entries 0 to 3 leave showlab alone and write showlab_1 96, 128, 144, 160 with fontsize 9, 12,
// 16, 17. No entry writes 80 and 8.
void TestItemProperties::characterAndFontSizes_data()
{
    QTest::addColumn<bool>("character"); // size buttons, else the font size list
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("showlab");
    QTest::addColumn<int>("showlab1");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<int>("drawn");
    QTest::newRow("small") << true << 0 << 0x21 << 32 << 9 << 9;
    QTest::newRow("medium") << true << 1 << 0x31 << 48 << 12 << 12;
    QTest::newRow("large") << true << 2 << 0x41 << 64 << 16 << 16;
    QTest::newRow("entry 0") << false << 0 << 0x71 << 96 << 9 << 9;
    QTest::newRow("entry 1") << false << 1 << 0x71 << 128 << 12 << 12;
    QTest::newRow("entry 2") << false << 2 << 0x71 << 144 << 16 << 16;
    QTest::newRow("entry 3 drawn at 16") << false << 3 << 0x71 << 160 << 17 << 16;
    QTest::newRow("no entry") << false << -1 << 0x71 << 80 << 8 << 8;
}

void TestItemProperties::characterAndFontSizes()
{
    QFETCH(bool, character);
    QFETCH(int, choice);
    QFETCH(int, showlab);
    QFETCH(int, showlab1);
    QFETCH(int, fontsize);
    QFETCH(int, drawn);
    // Date items use the size buttons and text items use the font size list, so the kind decides
    // which setter and which panel field apply.
    TheAnimationItem i = item(character ? KindCode::kDate : KindCode::kText);
    // Starting at 0x71 makes the buttons' rewrite of the high nibble visible, and shows that the
    // list leaves showlab unchanged.
    i.showlab = 0x71;
    if (character) {
        setCharacterSize(i, CharacterSize(choice));
        // The round trip checks that reading showlab_1 back gives the button that was pressed.
        QCOMPARE(characterSizeOf(i.showlab_1), std::optional<CharacterSize>(CharacterSize(choice)));
        QCOMPARE(panelView(i, true, kEffects).sizeButton, choice);
    } else {
        setFontSizeEntry(i, choice);
        QCOMPARE(fontSizeEntryOf(i.showlab_1), choice);
        QCOMPARE(panelView(i, true, kEffects).fontSizeEntry, choice);
    }
    QCOMPARE(int(i.showlab), showlab);
    QCOMPARE(int(i.showlab_1), showlab1);
    QCOMPARE(int(i.fontsize), fontsize);
    // The drawn point size equals the stored fontsize in every row except 17, which is drawn at
    // 16. The panel shows the drawn size, not the stored one.
    QCOMPARE(drawnFontSize(i.fontsize), drawn);
    QCOMPARE(panelView(i, true, kEffects).fontPoints, drawn);

    // Each entry owns sixteen font codes; the others leave the list alone.
    QCOMPARE(fontSizeEntryOf(111), 0);
    // Entry 0 owns codes 96 to 111, and entries 1, 2 and 3 own 128 to 143, 144 to 159 and 160 to
    // 175. Codes 112 to 127 and codes from 176 up select no entry.
    QCOMPARE(fontSizeEntryOf(112), -1);
    QCOMPARE(fontSizeEntryOf(143), 1);
    QCOMPARE(fontSizeEntryOf(159), 2);
    QCOMPARE(fontSizeEntryOf(175), 3);
    QCOMPARE(fontSizeEntryOf(176), -1);
    // 40 matches none of the size codes 32, 48 or 64, so no button is chosen.
    QVERIFY(!characterSizeOf(40));
}

// A committed item is always in edit mode in these rows. A pending text item stays out of it while
// its text is empty, even with the page flag set. Text2 likewise stays out while its text is its
// single starting blank. Typed text turns edit mode on. A pending date or animation is in edit
// mode at once. A pending clock follows the page flag.
void TestItemProperties::editMode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("pageInEditMode");
    QTest::addColumn<bool>("editMode");
    QTest::newRow("committed text, empty") << int(KindCode::kText) << QStringLiteral("") << false << false << true;
    QTest::newRow("pending text, empty") << int(KindCode::kText) << QStringLiteral("") << true << true << false;
    QTest::newRow("pending text, a blank typed")
        << int(KindCode::kText) << QStringLiteral(" ") << true << false << true;
    QTest::newRow("pending text2, its blank") << int(KindCode::kText2) << QStringLiteral(" ") << true << true << false;
    QTest::newRow("pending text2, typed") << int(KindCode::kText2) << QStringLiteral("A\nB") << true << false << true;
    QTest::newRow("pending date") << int(KindCode::kDate) << QStringLiteral("") << true << false << true;
    // Code 5 is an animation code, the one the factory gives the fifth animation in TestNewItems.
    QTest::newRow("pending animation") << 5 << QStringLiteral("") << true << false << true;
    QTest::newRow("pending clock, new") << int(KindCode::kClock) << QStringLiteral("") << true << false << false;
    QTest::newRow("pending clock, effect chosen")
        << int(KindCode::kClock) << QStringLiteral("") << true << true << true;
    QTest::newRow("committed temperature")
        << int(KindCode::kTemperature) << QStringLiteral("") << false << false << true;
}

void TestItemProperties::editMode()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, pending);
    QFETCH(bool, pageInEditMode);
    QFETCH(bool, editMode);
    TheAnimationItem i = item(quint8(kind));
    i.datastring = text;
    // editModeOf decides only from the item's kind and text and the two flags. No panel state is
    // involved.
    QCOMPARE(editModeOf(i, pending, pageInEditMode), editMode);
}

// What is enabled, shown and chosen for an item: the loading steps, the
// enabling rules in their order, and the greying of new-item mode.
void TestItemProperties::enabling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("showlab1");
    QTest::addColumn<int>("checkBB");
    QTest::addColumn<bool>("editMode");
    // One character each: effect list enabled (E), speed enabled (S), speed shown (+), pause enabled (P),
    // pause shown (+), static on (S), static enabled (+, only where the choice is shown or set), cross
    // option enabled (X); lower case or "-" for off.
    QTest::addColumn<QString>("expected");
    const int animation = 7;
    const int clock = KindCode::kClock;
    const int temperature = KindCode::kTemperature;
    const int date = KindCode::kDate;
    const int text = KindCode::kText;
    const int text2 = KindCode::kText2;
    // clang-format off
    QTest::newRow("animation moving")        << animation   << 0 << 0  << 0 << true  << QStringLiteral("-S+P+s+x");
    QTest::newRow("animation static")        << animation   << 0 << 0  << 1 << true  << QStringLiteral("-s+P+S+x");
    QTest::newRow("animation new")           << animation   << 0 << 0  << 0 << false << QStringLiteral("-s+p+s-x");
    QTest::newRow("date moving")             << date        << 3 << 48 << 0 << true  << QStringLiteral("-S+p+s+X");
    QTest::newRow("date static")             << date        << 1 << 48 << 1 << true  << QStringLiteral("-s+P+S+X");
    // On a clock, effect 1 disables speed and effect 2 enables it. Clocks have no static choice,
    // so their string has seven characters.
    QTest::newRow("clock effect 1")          << clock       << 1 << 48 << 0 << true  << QStringLiteral("Es+P+sX");
    QTest::newRow("clock effect 2")          << clock       << 2 << 48 << 0 << true  << QStringLiteral("ES+P+sX");
    // A large clock or temperature, with showlab_1 64, disables the effect list and the pause bar
    // but enables speed.
    QTest::newRow("clock large effect 1")    << clock       << 1 << 64 << 0 << true  << QStringLiteral("-S+p+sX");
    QTest::newRow("temperature large")       << temperature << 3 << 64 << 0 << true  << QStringLiteral("-S+p+sX");
    QTest::newRow("clock new")               << clock       << 1 << 48 << 0 << false << QStringLiteral("Es+p+sX");
    // On text, effects 1 and 2 hide the speed bar, even though effect 2 enables speed. Effects 3
    // and 4 show speed and hide pause. A new text item disables its effect list and cross option.
    QTest::newRow("text effect 1")           << text        << 1 << 96 << 0 << true  << QStringLiteral("Es-P+sX");
    QTest::newRow("text effect 2")           << text        << 2 << 96 << 0 << true  << QStringLiteral("ES-P+sX");
    QTest::newRow("text effect 3")           << text        << 3 << 96 << 0 << true  << QStringLiteral("ES+P-sX");
    QTest::newRow("text effect 4")           << text        << 4 << 96 << 0 << true  << QStringLiteral("ES+P-sX");
    QTest::newRow("text new")                << text        << 3 << 96 << 0 << false << QStringLiteral("-s+P-sx");
    // Text2 always shows static on but not enabled, with the cross option off. Its static-enabled
    // character is added even though the static choice is not a section it shows.
    QTest::newRow("text2 effect 1")          << text2       << 1 << 0  << 0 << true  << QStringLiteral("Es+P+S-X");
    QTest::newRow("text2 effect 2")          << text2       << 2 << 0  << 0 << true  << QStringLiteral("Es+P+S-X");
    QTest::newRow("text2 new")               << text2       << 1 << 0  << 0 << false << QStringLiteral("Es+p+S-x");
    // clang-format on
}

void TestItemProperties::enabling()
{
    QFETCH(int, kind);
    QFETCH(int, effect);
    QFETCH(int, showlab1);
    QFETCH(int, checkBB);
    QFETCH(bool, editMode);
    QFETCH(QString, expected);
    const PanelView v =
        panelView(item(quint8(kind), quint8(effect), quint8(showlab1), quint8(checkBB)), editMode, kEffects);
    // Turns a flag into its letter: upper case for true, lower case for false.
    const auto on = [](bool b, char upper) { return QChar(b ? upper : QChar(upper).toLower().toLatin1()); };
    QString got;
    got += v.effectListEnabled ? QLatin1Char('E') : QLatin1Char('-');
    got += on(v.speedEnabled, 'S');
    got += v.sections.testFlag(SpeedBar) ? QLatin1Char('+') : QLatin1Char('-');
    got += on(v.pauseEnabled, 'P');
    got += v.sections.testFlag(PauseBar) ? QLatin1Char('+') : QLatin1Char('-');
    got += on(v.staticOn, 'S');
    // Only panels with the static choice, and text2, get the static-enabled character. This is why
    // the clock and text rows have seven characters.
    if (v.sections.testFlag(StaticChoice) || kind == KindCode::kText2)
        got += v.staticEnabled ? QLatin1Char('+') : QLatin1Char('-');
    got += on(v.crossEnabled, 'X');
    QCOMPARE(got, expected);
    QCOMPARE(v.editMode, editMode);
    // The speed caption follows the speed bar's enabling, except for a clock in new-item mode,
    // where the caption stays disabled.
    QCOMPARE(v.speedCaptionEnabled, v.speedEnabled && (editMode || kind != KindCode::kClock));
}

void TestItemProperties::loadedValues()
{
    // showlab_1 130 lies in entry 1's range, 128 to 143. fontbold 17 turns on both bold and
    // inversion. showlab 1 from the helper turns on the cross option.
    TheAnimationItem text = item(KindCode::kText, 3, 130);
    text.fontbold = 17;
    text.fontItalic = 1;
    text.fontunderline = 0;
    text.fontsize = 12;
    PanelView v = panelView(text, true, kEffects);
    QCOMPARE(v.page, int(TextPage));
    QVERIFY(v.bold && v.italic && !v.underline && v.inversionOn && v.crossOn);
    QCOMPARE(v.fontSizeEntry, 1);
    QCOMPARE(v.text, QStringLiteral("AB"));
    QCOMPARE(v.effectCount, 4);
    // Effect 3 is position 2, because a stored code is its position plus one.
    QCOMPARE(v.effectPosition, 2);

    TheAnimationItem text2 = item(KindCode::kText2, 1, 0);
    text2.datastring = QStringLiteral("HELLO\nworld");
    v = panelView(text2, true, kEffects);
    QCOMPARE(v.page, int(Text2Page));
    QCOMPARE(v.line1, QStringLiteral("HELLO"));
    QCOMPARE(v.line2, QStringLiteral("world"));
    QVERIFY(!v.sections.testFlag(StyleButtons) && !v.sections.testFlag(FontSizeList));
    // A single blank, the text text2 starts with, shows as two empty lines rather than a blank
    // first line.
    text2.datastring = QStringLiteral(" ");
    v = panelView(text2, true, kEffects);
    QVERIFY(v.line1.isEmpty() && v.line2.isEmpty());

    TheAnimationItem temperature = item(KindCode::kTemperature, 2, 32);
    // showlab 0x20 has the cross bit clear, so cross is off. showlab_1 32 is the small size, so
    // size button 0 is chosen.
    temperature.showlab = 0x20;
    temperature.fontsize = 9;
    v = panelView(temperature, true, kEffects);
    QCOMPARE(v.displayText, QStringLiteral("25°C "));
    QCOMPARE(v.sizeButton, 0);
    QVERIFY(!v.crossOn && !v.inversionOn);
    QCOMPARE(v.effectCount, kEffects);

    // Code 12 opens the animation page, which offers no effects, so effect 5 selects no position.
    TheAnimationItem animation = item(12, 5);
    v = panelView(animation, true, kEffects);
    QCOMPARE(v.page, int(AnimationPage));
    QCOMPARE(v.effectPosition, -1);
    QCOMPARE(v.effectCount, 0);

    // A code outside every kind, 230 here, opens no page. Code 6 with the second argument 1 shows
    // no sections.
    QCOMPARE(panelView(item(230), true, kEffects).page, -1);
    QCOMPARE(pageOf(KindCode::kDate), int(DatePage));
    QCOMPARE(sectionsOf(6, 1), Sections());
}

void TestItemProperties::lineCharacters_data()
{
    // Only letters, digits, space and the three editing keys backspace, enter and delete are
    // accepted. Accented letters, punctuation and tab are refused.
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("capital") << QChar('Q') << true;
    QTest::newRow("small") << QChar('z') << true;
    QTest::newRow("digit") << QChar('0') << true;
    QTest::newRow("space") << QChar(' ') << true;
    QTest::newRow("backspace") << QChar(8) << true;
    QTest::newRow("enter") << QChar(13) << true;
    QTest::newRow("del") << QChar(127) << true;
    QTest::newRow("accented") << QChar(0xE9) << false;
    QTest::newRow("hyphen") << QChar('-') << false;
    QTest::newRow("full stop") << QChar('.') << false;
    QTest::newRow("tab") << QChar(9) << false;
    QTest::newRow("capital accented") << QChar(0xC9) << false;
}

void TestItemProperties::lineCharacters()
{
    QFETCH(QChar, c);
    QFETCH(bool, accepted);
    QCOMPARE(acceptsLineCharacter(c), accepted);
}

void TestItemProperties::lineText()
{
    QCOMPARE(withLine(QString(), 0, QStringLiteral("AB")), QStringLiteral("AB"));
    QCOMPARE(withLine(QString(), 1, QStringLiteral("CD")), QStringLiteral("\nCD"));
    QCOMPARE(withLine(QStringLiteral("AB"), 1, QStringLiteral("CD")), QStringLiteral("AB\nCD"));
    // A "\r\n" separator is read as one line break and written back as "\n".
    QCOMPARE(withLine(QStringLiteral("AB\r\nCD"), 0, QStringLiteral("X")), QStringLiteral("X\nCD"));
    QCOMPARE(withLine(QStringLiteral("AB\nCD"), 1, QString()), QStringLiteral("AB\n"));
}

void TestItemProperties::caretMoves_data()
{
    // An event in one of the two line fields either moves the caret to a field and column or
    // leaves it where it is.
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<CaretEvent>("event");
    QTest::addColumn<std::optional<Caret>>("to");
    // An empty optional means caretMove leaves the caret where it is.
    const std::optional<Caret> stays;
    const QString abc = QStringLiteral("ABC");
    const QString abcdef = QStringLiteral("ABCDEF");
    QTest::newRow("enter in line 1") << abc << abcdef << 0 << 1 << CaretEvent::Enter << std::optional(Caret{1, 0});
    QTest::newRow("enter in line 2") << abc << abcdef << 1 << 2 << CaretEvent::Enter << stays;
    QTest::newRow("line 1 reaches 8") << QStringLiteral("ABCDEFGH") << QStringLiteral("") << 0 << 8
                                      << CaretEvent::Changed << std::optional(Caret{1, 0});
    QTest::newRow("line 1 at 7") << QStringLiteral("ABCDEFG") << QStringLiteral("") << 0 << 7 << CaretEvent::Changed
                                 << stays;
    QTest::newRow("line 2 emptied") << abc << QStringLiteral("") << 1 << 0 << CaretEvent::Changed
                                    << std::optional(Caret{0, 3});
    QTest::newRow("line 2 changed") << abc << QStringLiteral("X") << 1 << 1 << CaretEvent::Changed << stays;
    QTest::newRow("right at end of 1") << abc << abcdef << 0 << 3 << CaretEvent::Right << std::optional(Caret{1, 0});
    QTest::newRow("right inside 1") << abc << abcdef << 0 << 2 << CaretEvent::Right << stays;
    QTest::newRow("right at end of 2") << abc << abcdef << 1 << 6 << CaretEvent::Right << stays;
    QTest::newRow("down, line 2 long enough")
        << abc << abcdef << 0 << 2 << CaretEvent::Down << std::optional(Caret{1, 2});
    QTest::newRow("down, line 2 short") << abcdef << abc << 0 << 5 << CaretEvent::Down << std::optional(Caret{1, 0});
    QTest::newRow("down in line 2") << abc << abcdef << 1 << 2 << CaretEvent::Down << stays;
    QTest::newRow("left at start of 2") << abc << abcdef << 1 << 0 << CaretEvent::Left << std::optional(Caret{0, 3});
    QTest::newRow("left inside 2") << abc << abcdef << 1 << 1 << CaretEvent::Left << stays;
    QTest::newRow("left at start of 1") << abc << abcdef << 0 << 0 << CaretEvent::Left << stays;
    QTest::newRow("up, line 1 long enough") << abcdef << abc << 1 << 3 << CaretEvent::Up << std::optional(Caret{0, 3});
    QTest::newRow("up, line 1 short") << abc << abcdef << 1 << 5 << CaretEvent::Up << std::optional(Caret{0, 0});
    QTest::newRow("up in line 1") << abc << abcdef << 0 << 1 << CaretEvent::Up << stays;
}

void TestItemProperties::caretMoves()
{
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(int, field);
    QFETCH(int, cursor);
    QFETCH(CaretEvent, event);
    QFETCH(std::optional<Caret>, to);
    // caretMove takes both texts, the field index 0 or 1, the cursor column and the event, and
    // returns the new caret or nothing.
    QCOMPARE(caretMove(line1, line2, field, cursor, event), to);
}

QTEST_GUILESS_MAIN(TestItemProperties)
#include "TestItemProperties.moc"
