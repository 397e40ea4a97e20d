#pragma once

#include "TLedProgram.h"
#include "TheAnimationData.h"

#include <QFlags>
#include <QString>
#include <optional>

// The rules of the property panel of the current item: what each control
// stores, what the panel shows for an item, and how the caret moves between
// the two line fields of a text2 item. The panel calls these and only moves
// widgets.
namespace ItemProperties {

// The panel's pages, one per kind, in the order of the kind buttons' pages.
enum Page { AnimationPage = 0, ClockPage, DatePage, TemperaturePage, TextPage, Text2Page, PageCount };

// The sections a page shows.
enum Section {
    AnimationList = 0x1,
    DisplayField = 0x2,
    SizeButtons = 0x4,
    StaticChoice = 0x8,
    CrossChoice = 0x10,
    InversionChoice = 0x20,
    EffectList = 0x40,
    SpeedBar = 0x80,
    PauseBar = 0x100,
    HintLine = 0x200,
    TextField = 0x400,
    FontSizeList = 0x800,
    StyleButtons = 0x1000,
    LineFields = 0x2000,
};
Q_DECLARE_FLAGS(Sections, Section)

enum class CharacterSize { Small = 0, Medium = 1, Large = 2 };

// A page's kind, and the page of an item's kind code (-1 for a code no item holds).
TLedProgram kindOfPage(int page);
int pageOf(quint8 kindCode);
// Texte shows the speed for the scrolling effects 3 and 4 and the pause for the others.
Sections sectionsOf(int page, quint8 effectCode);

// Effect list: position p stores p + 1, except 16, which stores 18; loading
// selects 16 for the codes 17 and 18. -1 (nothing selected) for the code 0.
quint8 effectCodeOf(int position);
int effectPositionOf(quint8 code);
// How many entries of a list of `total` the kind offers.
int effectsOffered(TLedProgram kind, int total);
// Both effect columns take the code of the position.
void setEffect(TheAnimationItem& item, int position);

// Bars 1 to 5; style 0 is the speed (7, 5, 3, 2, 1), style 1 the pause
// (1, 3, 5, 7, 9). A value outside its list, which a program file may hold,
// stands at the position of the nearest listed value (the lower position
// on a tie); loading does not rewrite it.
int Speedchange(int style, int value);
quint8 barValue(int style, int position);

// Static display, for animations and dates only (false for other kinds,
// which the user cannot change). A date set to static takes effect 1, to
// moving effect 3; a large static date becomes medium.
bool setStatic(TheAnimationItem& item, bool on);

// Date, clock and temperature: showlab's high four bits, showlab_1 and fontsize.
void setCharacterSize(TheAnimationItem& item, CharacterSize size);
std::optional<CharacterSize> characterSizeOf(quint8 showlab1);

// Font size list of text items: four entries, -1 for no entry.
constexpr int kFontSizeEntries = 4;
void setFontSizeEntry(TheAnimationItem& item, int entry);
// The entry a stored font code selects; -1 leaves the list as it is.
int fontSizeEntryOf(quint8 showlab1);
// The point size of the editing font for a stored size code: the outline
// size 17 is drawn at 16, an unset size at 9.
int drawnFontSize(qint32 fontsize);

// A text item with nothing typed: a text2 item starts as a single blank.
bool textIsEmpty(const TheAnimationItem& item);
// Whether the item is shown in edit mode. A committed item always is; a
// pending date or animation (its animation is chosen when it is made) too;
// a pending text item once it has text; a pending clock or temperature
// keeps the mode its page was shown in.
bool editModeOf(const TheAnimationItem& item, bool pending, bool pageInEditMode);

// What the panel shows for an item.
struct PanelView
{
    int page = -1; // -1 for a kind code no item holds
    bool editMode = true;
    Sections sections;

    int effectCount = 0;     // entries offered
    int effectPosition = -1; // selected entry, -1 for none
    bool entryListEnabled = false;
    bool effectListEnabled = false;

    int speedPosition = 3;
    bool speedEnabled = true;
    bool speedCaptionEnabled = true;
    int pausePosition = 3;
    bool pauseEnabled = true;
    bool pauseCaptionEnabled = true;

    bool staticOn = false;
    bool staticEnabled = true;
    bool crossOn = false;
    bool crossEnabled = true;
    bool inversionOn = false;

    int sizeButton = -1;    // the size drawn green: 0 small, 1 medium, 2 large
    int fontSizeEntry = -1; // -1 leaves the font size list as it is
    int fontPoints = 9;     // of the text or display field
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString displayText; // the read-only display field
    QString text;        // the text field
    QString line1;       // the two line fields of a text2 item
    QString line2;
};

// The loading steps and then the enabling rules, in their order, then the
// greying of new-item mode. `effectTotal` is the length of the effect list.
PanelView panelView(const TheAnimationItem& item, bool editMode, int effectTotal);

// Text2 line fields: digits, letters A-Z and a-z, the space, Backspace,
// Enter and DEL.
bool acceptsLineCharacter(QChar c);
constexpr int kLineLength = 8;
// The text with its line `index` (0 or 1) replaced, empty lines added before it as needed.
QString withLine(const QString& text, int index, const QString& line);

struct Caret
{
    int field = 0; // 0 line 1, 1 line 2
    int position = 0;
    bool operator==(const Caret& other) const { return field == other.field && position == other.position; }
};
// Changed: the field's text has just changed (line 1 reaching 8 characters,
// line 2 becoming empty).
enum class CaretEvent { Enter, Right, Left, Down, Up, Changed };
// Where the caret goes after an event in a field; nothing when it stays.
std::optional<Caret> caretMove(const QString& line1, const QString& line2, int field, int cursor, CaretEvent event);

} // namespace ItemProperties

Q_DECLARE_OPERATORS_FOR_FLAGS(ItemProperties::Sections)
