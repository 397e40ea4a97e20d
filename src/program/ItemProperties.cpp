/*
 * Translates between a program item's stored codes and the property panel. It covers which page
 * and sections a kind shows, which controls are enabled, and how sliders, effect lists, character
 * sizes and font sizes map to item fields. panelView is the central path: it derives the page and
 * sections and reads the codes back into control positions. It then applies the settings of each
 * kind, then the enabling rules, and last greys new items. The setters write the same fields
 * panelView reads.
 */
#include "ItemProperties.h"

#include "ItemCodes.h"
#include "Text2Renderer.h"

#include <cstdlib>

namespace ItemProperties {

namespace {

struct SizeCodes
{
    quint8 high;
    quint8 font;
    qint32 size;
};
// Indexed by CharacterSize: high goes into showlab's upper nibble, font into showlab_1 and size
// into fontsize; the large font code 64 is the one isLargeClockOrTemperature tests.
constexpr SizeCodes kCharacterSizes[] = {{2, 32, 9}, {3, 48, 12}, {4, 64, 16}};

struct FontSizeEntry
{
    quint8 font;
    qint32 size;
};
// Each entry's font code starts a band of sixteen codes that fontSizeEntryOf accepts; kNoFontSize
// is written for an entry outside the list.
constexpr FontSizeEntry kFontSizes[kFontSizeEntries] = {{96, 9}, {128, 12}, {144, 16}, {160, 17}};
constexpr FontSizeEntry kNoFontSize = {80, 8};

constexpr quint8 kLargeFont = 64;
constexpr int kOffEffects = 0;
constexpr int kTextEffects = 4;
constexpr int kText2Effects = 2;

bool isLargeClockOrTemperature(const TheAnimationItem& item, TLedProgram kind)
{
    return (kind == TLedProgram::mbtime || kind == TLedProgram::mbtemp) && item.showlab_1 == kLargeFont;
}

// Only ever sets controls to false, and runs after the enabling rules, so it can turn controls off
// but never back on.
void greyNewItem(PanelView& view, TLedProgram kind)
{
    switch (kind) {
    case TLedProgram::mbAnimination:
        view.staticEnabled = view.speedEnabled = view.pauseEnabled = false;
        view.speedCaptionEnabled = view.pauseCaptionEnabled = false;
        break;
    case TLedProgram::mbtime:
    case TLedProgram::mbtemp:
        view.pauseEnabled = false;
        view.speedCaptionEnabled = view.pauseCaptionEnabled = false;
        break;
    case TLedProgram::mbtext:
        view.crossEnabled = view.effectListEnabled = view.speedEnabled = view.speedCaptionEnabled = false;
        break;
    case TLedProgram::mbtext2:
        view.crossEnabled = view.staticEnabled = false;
        view.speedEnabled = view.speedCaptionEnabled = view.pauseEnabled = view.pauseCaptionEnabled = false;
        break;
    case TLedProgram::mbdate:
        break;
    }
}

} // namespace

TLedProgram kindOfPage(int page)
{
    static constexpr TLedProgram kinds[PageCount] = {TLedProgram::mbAnimination, TLedProgram::mbtime,
                                                     TLedProgram::mbdate,        TLedProgram::mbtemp,
                                                     TLedProgram::mbtext,        TLedProgram::mbtext2};
    // Out-of-range pages clamp to the first or the last page instead of indexing past the table.
    return kinds[qBound(0, page, PageCount - 1)];
}

// Searches the page table for the kind, so the page order is kept in kindOfPage alone; an unknown
// kind code gives -1.
int pageOf(quint8 kindCode)
{
    const std::optional<TLedProgram> kind = KindCode::kindOf(kindCode);
    if (!kind)
        return -1;
    for (int page = 0; page < PageCount; ++page) {
        if (kindOfPage(page) == *kind)
            return page;
    }
    return -1;
}

Sections sectionsOf(int page, quint8 effectCode)
{
    const Sections display = DisplayField | SizeButtons | CrossChoice | InversionChoice;
    switch (page) {
    case AnimationPage:
        return AnimationList | StaticChoice | SpeedBar | PauseBar;
    case ClockPage:
    case TemperaturePage:
        return display | EffectList | SpeedBar | PauseBar;
    case DatePage:
        return display | StaticChoice | SpeedBar | PauseBar;
    case TextPage:
        return HintLine | TextField | FontSizeList | StyleButtons | CrossChoice | InversionChoice | EffectList |
               (effectCode == 1 || effectCode == 2 ? PauseBar : SpeedBar);
    case Text2Page:
        return HintLine | TextField | LineFields | CrossChoice | InversionChoice | EffectList | SpeedBar | PauseBar;
    default:
        return {};
    }
}

quint8 effectCodeOf(int position)
{
    // A negative position, meaning no selection, stores code 0.
    return position < 0 ? 0 : ItemCodes::effectCodeOfPosition(position);
}

int effectPositionOf(quint8 code)
{
    return code == 0 ? -1 : ItemCodes::effectPositionOfCode(code);
}

// Text and text2 offer only their first 4 and 2 effects, capped at the loaded total; clocks and
// temperatures offer all of them, animations and dates none.
int effectsOffered(TLedProgram kind, int total)
{
    switch (kind) {
    case TLedProgram::mbtext:
        return qMin(kTextEffects, total);
    case TLedProgram::mbtext2:
        return qMin(kText2Effects, total);
    case TLedProgram::mbtime:
    case TLedProgram::mbtemp:
        return total;
    case TLedProgram::mbAnimination:
    case TLedProgram::mbdate:
        break;
    }
    return kOffEffects;
}

void setEffect(TheAnimationItem& item, int position)
{
    // The entry and exit effects always get the same code.
    item.inmodeint = item.outmodeint = effectCodeOf(position);
}

// Finds the slider position whose bar value is nearest the stored code and keeps the lower
// position on a tie; style 0 is speed, anything else is pause. Speed code 4 is 1 away from both
// position 2 (5) and position 3 (3), so position 2 wins.
int Speedchange(int style, int value)
{
    int best = 1;
    for (int position = 2; position <= 5; ++position) {
        if (std::abs(barValue(style, position) - value) < std::abs(barValue(style, best) - value))
            best = position;
    }
    return best;
}

quint8 barValue(int style, int position)
{
    return style == 0 ? ItemCodes::speedCodeOfSlider(position) : ItemCodes::pauseCodeOfSlider(position);
}

bool setStatic(TheAnimationItem& item, bool on)
{
    const std::optional<TLedProgram> kind = KindCode::kindOf(item.nameint);
    // Only animations and dates take the static flag; other kinds return false and leave the item
    // untouched.
    if (kind != TLedProgram::mbAnimination && kind != TLedProgram::mbdate)
        return false;
    item.Check_BB = on ? 1 : 0;
    if (kind == TLedProgram::mbdate) {
        // A still date shows no effect and does not fit the sign in the large size.
        item.inmodeint = on ? 1 : 3;
        if (on && item.showlab_1 == kLargeFont)
            setCharacterSize(item, CharacterSize::Medium);
    }
    return true;
}

void setCharacterSize(TheAnimationItem& item, CharacterSize size)
{
    const SizeCodes& codes = kCharacterSizes[int(size)];
    // Keeps the low nibble of showlab and replaces the high one: Medium writes 3 << 4 = 48 above
    // it.
    item.showlab = quint8((item.showlab & 15) + (codes.high << 4));
    item.showlab_1 = codes.font;
    item.fontsize = codes.size;
}

std::optional<CharacterSize> characterSizeOf(quint8 showlab1)
{
    // Only the exact font codes 32, 48 and 64 name a character size; any other code gives no size.
    for (int i = 0; i < 3; ++i) {
        if (kCharacterSizes[i].font == showlab1)
            return CharacterSize(i);
    }
    return std::nullopt;
}

void setFontSizeEntry(TheAnimationItem& item, int entry)
{
    const FontSizeEntry& codes = entry >= 0 && entry < kFontSizeEntries ? kFontSizes[entry] : kNoFontSize;
    item.showlab_1 = codes.font;
    item.fontsize = codes.size;
}

int fontSizeEntryOf(quint8 showlab1)
{
    // Each entry owns the sixteen codes from its own.
    for (int entry = 0; entry < kFontSizeEntries; ++entry) {
        // A code of 100 falls in entry 0's band, 96 to 111; 80, the code kNoFontSize writes,
        // matches no band and gives -1.
        if (showlab1 >= kFontSizes[entry].font && showlab1 < kFontSizes[entry].font + 16)
            return entry;
    }
    return -1;
}

int drawnFontSize(qint32 fontsize)
{
    // Zero or negative sizes are drawn at 9 points, and a stored 17 is drawn at 16.
    if (fontsize <= 0)
        return 9;
    return fontsize == 17 ? 16 : int(fontsize);
}

bool textIsEmpty(const TheAnimationItem& item)
{
    // For text2, surrounding blanks are ignored, so a line of spaces counts as empty; plain text
    // is empty only when it has no characters at all.
    return item.nameint == KindCode::kText2 ? item.datastring.trimmed().isEmpty() : item.datastring.isEmpty();
}

bool editModeOf(const TheAnimationItem& item, bool pending, bool pageInEditMode)
{
    if (!pending)
        return true;
    // An unknown kind is treated as a date and is therefore always in edit mode.
    switch (KindCode::kindOf(item.nameint).value_or(TLedProgram::mbdate)) {
    case TLedProgram::mbAnimination:
    case TLedProgram::mbdate:
        return true;
    case TLedProgram::mbtext:
    case TLedProgram::mbtext2:
        return !textIsEmpty(item);
    case TLedProgram::mbtime:
    case TLedProgram::mbtemp:
        break;
    }
    // Pending clocks and temperatures follow the page's own edit state.
    return pageInEditMode;
}

PanelView panelView(const TheAnimationItem& item, bool editMode, int effectTotal)
{
    PanelView view;
    const std::optional<TLedProgram> found = KindCode::kindOf(item.nameint);
    // An unknown kind gets a default-constructed view.
    if (!found)
        return view;
    const TLedProgram kind = *found;
    view.page = pageOf(item.nameint);
    view.editMode = editMode;
    view.sections = sectionsOf(view.page, item.inmodeint);
    view.inversionOn = item.inverted();
    view.crossOn = item.crossOption();
    view.speedPosition = Speedchange(0, item.inspeed);
    view.pausePosition = Speedchange(1, item.stoptime);
    view.effectCount = effectsOffered(kind, effectTotal);
    const int effect = effectPositionOf(item.inmodeint);
    // An effect code beyond the offered effects shows no selection, rather than a position the
    // list lacks.
    view.effectPosition = effect < view.effectCount ? effect : -1;
    const bool large = isLargeClockOrTemperature(item, kind);

    switch (kind) {
    case TLedProgram::mbAnimination:
        view.crossEnabled = false;
        view.entryListEnabled = false;
        view.effectPosition = -1;
        break;
    case TLedProgram::mbdate:
    case TLedProgram::mbtime:
    case TLedProgram::mbtemp:
        if (const std::optional<CharacterSize> size = characterSizeOf(item.showlab_1))
            view.sizeButton = int(*size);
        view.fontPoints = drawnFontSize(item.fontsize);
        view.displayText = kind == TLedProgram::mbtemp ? QStringLiteral("25°C ") : item.datastring;
        if (kind == TLedProgram::mbdate) {
            view.entryListEnabled = false;
            view.speedEnabled = item.Check_BB != 1;
            view.pauseEnabled = item.Check_BB == 1;
        } else {
            // Large clocks and temperatures scroll whatever their effect, so their entry list and
            // pause bar are off.
            view.entryListEnabled = !large;
            view.pauseEnabled = !large;
        }
        break;
    case TLedProgram::mbtext2:
        if (!textIsEmpty(item)) {
            const QStringList lines = Text2Renderer::lines(item.datastring);
            view.line1 = lines.value(0);
            view.line2 = lines.value(1);
        }
        view.text = item.datastring;
        view.entryListEnabled = false;
        view.speedEnabled = false;
        break;
    case TLedProgram::mbtext:
        view.bold = ItemCodes::isBold(item.fontbold);
        view.italic = item.fontItalic == 1;
        view.underline = item.fontunderline == 1;
        view.fontPoints = drawnFontSize(item.fontsize);
        view.fontSizeEntry = fontSizeEntryOf(item.showlab_1);
        view.text = item.datastring;
        view.entryListEnabled = true;
        break;
    }

    // The enabling rules, in this order.
    if (item.Check_BB == 1 || item.inmodeint == 1) {
        view.staticOn = item.Check_BB == 1;
        if (!large)
            view.speedEnabled = false;
    } else {
        view.staticOn = false;
        view.speedEnabled = kind != TLedProgram::mbtext2;
        view.staticEnabled = kind != TLedProgram::mbtext2;
    }
    if (kind == TLedProgram::mbtext) {
        view.staticOn = false;
        view.staticEnabled = false;
    }
    if (kind == TLedProgram::mbtext2) {
        // Shown as still, but never stored: the sign draws text2 still anyway.
        view.speedEnabled = false;
        view.staticOn = true;
        view.staticEnabled = false;
    }
    // Text2 keeps its effect list even though its entry list is off.
    view.effectListEnabled = kind == TLedProgram::mbtext2 || view.entryListEnabled;
    view.speedCaptionEnabled = view.speedEnabled;
    view.pauseCaptionEnabled = view.pauseEnabled;

    // Runs last so that, for items not yet in edit mode, it overrides the enabling rules.
    if (!editMode)
        greyNewItem(view, kind);
    return view;
}

bool acceptsLineCharacter(QChar c)
{
    return Text2Renderer::acceptsTyped(c);
}

QString withLine(const QString& text, int index, const QString& line)
{
    QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    while (lines.size() <= index)
        lines.append(QString());
    lines[index] = line;
    return lines.join(QLatin1Char('\n'));
}

// Field 0 is the first line and any other field the second; nullopt leaves the caret where it is.
std::optional<Caret> caretMove(const QString& line1, const QString& line2, int field, int cursor, CaretEvent event)
{
    const int length1 = int(line1.size());
    const int length2 = int(line2.size());
    if (field == 0) {
        switch (event) {
        case CaretEvent::Enter:
            return Caret{1, 0};
        case CaretEvent::Right:
            if (cursor >= length1)
                return Caret{1, 0};
            break;
        case CaretEvent::Down:
            // Down keeps the column when the second line is long enough and otherwise goes to its
            // start: column 5 with a 3-character second line lands at 0.
            return Caret{1, length2 >= cursor ? cursor : 0};
        case CaretEvent::Changed:
            if (length1 >= kLineLength)
                return Caret{1, 0};
            break;
        case CaretEvent::Left:
        case CaretEvent::Up:
            break;
        }
        return std::nullopt;
    }
    switch (event) {
    case CaretEvent::Left:
        if (cursor <= 0)
            return Caret{0, length1};
        break;
    case CaretEvent::Up:
        return Caret{0, length1 >= cursor ? cursor : 0};
    case CaretEvent::Changed:
        // When the second line is emptied, the caret goes back to the end of the first line.
        if (length2 == 0)
            return Caret{0, length1};
        break;
    case CaretEvent::Enter:
    case CaretEvent::Right:
    case CaretEvent::Down:
        break;
    }
    return std::nullopt;
}

} // namespace ItemProperties
