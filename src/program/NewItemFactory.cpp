/*
 * Builds a new program item for the chooser's kind: its kind code, default speeds and effects,
 * font codes, caption label and, for text kinds, a black bitmap file in the home directory. make
 * fills the item, and addPending places it as the store's pending last entry and makes it current.
 * applyKindButton later adds the panel's size, inversion and effect rules, and the animation
 * counters compare a program's animation items with the configured limit.
 */
#include "NewItemFactory.h"

#include "AnimationLibrary.h"
#include "BitmapFile.h"
#include "IniFile.h"
#include "ItemProperties.h"
#include "TLedProgram.h"

#include <QDir>
#include <QImage>

namespace {

// Codes from here on show the cross option at creation: the large
// animations and every kind that is not an animation.
constexpr int kFirstCodeWithCross = 137;
// Every kind starts with these values before its case overrides them; only Date resets the exit
// speed, to 1.
constexpr quint8 kDefaultSpeed = 3;
constexpr quint8 kDefaultPause = 5;
constexpr quint8 kDefaultExitSpeed = 5;
// Font codes: Texte starts in its small size, the displays in the medium one.
constexpr quint8 kTextFontCode = 96;
constexpr qint32 kTextFontSize = 9;
constexpr quint8 kDisplayFontCode = 48;
// What the special program's clock shows until the sign sends its time.
const char* const kSpecialClockText = "12:30";

bool isTextKind(int kindPosition)
{
    return kindPosition == NewItemFactory::Texte || kindPosition == NewItemFactory::Text2;
}

// An empty or missing translated name falls back to the untranslated entry at the same position.
QString kindName(const QStringList& names, int kindPosition)
{
    const QString name = names.value(kindPosition);
    return name.isEmpty() ? NewItemFactory::defaultKindNames().at(kindPosition) : name;
}

// A 48 by 16 picture filled black and written as a 4-bit bitmap; the result is false, with a
// message in error, when the write fails.
bool writeBlankBitmap(const QString& path, QString* error)
{
    QImage black(NewItemFactory::kBitmapWidth, NewItemFactory::kBitmapHeight, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    return BitmapFile::write4Bit(path, black, error);
}

// Both effect columns take the raw code here, not a list position as in ItemProperties::setEffect.
void setEffect(TheAnimationItem& item, quint8 code)
{
    item.inmodeint = code;
    item.outmodeint = code;
}

} // namespace

NewItemFactory::NewItemFactory(QString homeDir)
    : m_homeDir(std::move(homeDir))
{
}

// A function-local static, built once on first use and shared by every caller.
const QStringList& NewItemFactory::defaultKindNames()
{
    static const QStringList names{QStringLiteral("Texte"), QStringLiteral("Text2"), QStringLiteral("Animation"),
                                   QStringLiteral("Date"),  QStringLiteral("Heure"), QStringLiteral("Temperature")};
    return names;
}

QString NewItemFactory::baseName(ProgramKind program, int kindPosition, int entriesBefore)
{
    if (!isTextKind(kindPosition))
        return {};
    const QString kind = kindPosition == Texte ? QStringLiteral("Texte") : QStringLiteral("Text2");
    // Texte after 4 entries gives Texte.4 in the normal program and Texte_4 in the special one.
    const QChar separator = program == ProgramKind::Normal ? QLatin1Char('.') : QLatin1Char('_');
    return kind + separator + QString::number(entriesBefore);
}

std::optional<NewItemFactory::Result> NewItemFactory::make(ProgramKind program, int entriesBefore, const Choice& choice,
                                                           int& bitmapCounter) const
{
    const int kind = choice.kindPosition;
    // The choice is checked before anything changes, so a rejected choice leaves bitmapCounter
    // untouched.
    if (kind < 0 || kind >= kKindCount)
        return std::nullopt;
    if (kind == Animation && (choice.animationPosition < 0 || choice.animationPosition >= kAnimationPositions))
        return std::nullopt;

    Result result;
    TheAnimationItem& item = result.item;
    const bool special = program == ProgramKind::Special;
    item.XBXCarray = choice.signClass;
    item.inspeed = kDefaultSpeed;
    item.stoptime = kDefaultPause;
    item.outspeed = kDefaultExitSpeed;
    switch (kind) {
    case Texte:
        item.nameint = KindCode::kText;
        setEffect(item, 3);
        item.fontsize = kTextFontSize;
        item.showlab_1 = kTextFontCode;
        // The special program stores what the panel shows, a blank.
        item.datastring = special ? QStringLiteral(" ") : QString();
        break;
    case Text2:
        item.nameint = KindCode::kText2;
        setEffect(item, 1);
        item.Font5x7 = 1;
        item.datastring = QStringLiteral(" ");
        break;
    case Animation:
        // Animation position 0 becomes code 1; the position check above keeps the code at 200 or
        // below.
        item.nameint = quint8(choice.animationPosition + 1);
        item.datastring = choice.animationName;
        result.label = choice.animationName;
        break;
    case Date:
        item.nameint = KindCode::kDate;
        item.inmodeint = 3;
        item.outmodeint = 0;
        item.outspeed = 1;
        item.showlab_1 = kDisplayFontCode;
        break;
    case Heure:
    case Temperature:
        item.nameint = kind == Heure ? KindCode::kClock : KindCode::kTemperature;
        setEffect(item, 1);
        item.showlab_1 = kDisplayFontCode;
        break;
    }
    // Date, Heure and Temperature take their caption from the kind list and store it as the shown
    // text, except for the special program's clock.
    if (kind >= Date) {
        result.label = kindName(choice.kindNames, kind);
        item.datastring = special && kind == Heure ? QString::fromLatin1(kSpecialClockText) : result.label;
    }
    // Animation code 5 gets 0, and any code of 137 or more gets 1.
    item.showlab = item.nameint >= kFirstCodeWithCross ? 1 : 0;

    if (isTextKind(kind)) {
        result.label = baseName(program, kind, entriesBefore);
        // The counter rises before the name is formed, so with counter 0 the first Texte item
        // writes Texte.0_1.bmp.
        ++bitmapCounter;
        // The name stays even when the file cannot be written: the rendering
        // writes the family bitmaps beside it and a program file needs it.
        item.dirstr = QDir(m_homeDir).filePath(result.label + QLatin1Char('_') + QString::number(bitmapCounter) +
                                               QStringLiteral(".bmp"));
        writeBlankBitmap(item.dirstr, &result.bitmapError);
    }
    return result;
}

std::optional<NewItemFactory::Result> NewItemFactory::addPending(ProgramStore& store, const Choice& choice) const
{
    const ProgramKind program = store.editing;
    // A pending item is the working list's last entry and gives its place to the new one.
    const int position = store.itemCount(program);
    // A full program returns before make, so neither the counter nor the store changes.
    if (position >= ProgramStore::limit(program))
        return std::nullopt;
    std::optional<Result> result = make(program, position, choice, store.bitmapCounter);
    if (!result || !store.createPending(program, result->item, result->label))
        return std::nullopt;
    // The current item moves only after createPending has succeeded.
    store.currentItem = position;
    return result;
}

void NewItemFactory::applyKindButton(TheAnimationItem& item, int kindPosition)
{
    // The same rules as the property panel's size, inversion and effect controls.
    switch (kindPosition) {
    case Date:
    case Heure:
    case Temperature:
        ItemProperties::setCharacterSize(item, ItemProperties::CharacterSize::Medium);
        item.setInverted(true);
        break;
    case Texte:
        item.setInverted(false);
        ItemProperties::setEffect(item, 2);
        break;
    case Text2:
        item.setInverted(false);
        ItemProperties::setEffect(item, 0);
        break;
    default:
        break;
    }
}

int NewItemFactory::animationCount(const ProgramStore& store, ProgramKind program)
{
    int count = 0;
    for (int p = 0; p < store.itemCount(program); ++p) {
        // Only codes up to kLastAnimation count, so the other kinds' codes are skipped.
        if (store.table(program).slot(p).nameint <= KindCode::kLastAnimation)
            ++count;
    }
    return count;
}

bool NewItemFactory::animationAllowed(const ProgramStore& store, ProgramKind program, const IniFile& config)
{
    // With a limit of 3 and three animations already present, the result is false.
    return animationCount(store, program) < AnimationLibrary::animationLimit(config, program);
}
