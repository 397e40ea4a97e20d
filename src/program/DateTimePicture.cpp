/*
 * Draws the dot-grid previews of clock, date and temperature items. fromText lays the glyphs of a
 * sized sign font side by side in a picture of the fixed picture rows; clock, date and temperature
 * format their text and pass it to fromText. ofItem chooses the picture by the item's kind code,
 * the size by its font code, and shortens the date when the item is static.
 */
#include "DateTimePicture.h"

#include "DegreeCelsiusGlyph.h"
#include "SignDotFont.h"
#include "TLedProgram.h"

namespace {

const QString kSampleTemperature = QStringLiteral("25");

} // namespace

ItemProperties::CharacterSize DateTimePicture::sizeOf(const TheAnimationItem& item)
{
    // A font code that characterSizeOf does not know still gives a small picture rather than none.
    return ItemProperties::characterSizeOf(item.showlab_1).value_or(ItemProperties::CharacterSize::Small);
}

DotGrid DateTimePicture::fromText(const QString& text, ItemProperties::CharacterSize size)
{
    const SignDotFont& font = SignDotFont::ofSize(size);
    QString shown = text;
    shown.replace(QLatin1Char('-'), QLatin1Char('/'));
    // One font cell per character: "12:30" in a font with 8-dot cells is 40 dots wide.
    DotGrid picture(int(shown.size()) * font.cellWidth(), DotGrid::kPictureRows);
    for (int i = 0; i < shown.size(); ++i) {
        const DotGrid& glyph = font.glyph(shown[i]);
        // Glyph row 0 lands on the font's firstRow in the picture.
        for (int row = 0; row < font.shownRows(); ++row)
            for (int column = 0; column < font.cellWidth(); ++column)
                picture.setDot(i * font.cellWidth() + column, font.firstRow() + row, glyph.dot(column, row));
    }
    return picture;
}

DotGrid DateTimePicture::clock(const QTime& time, ItemProperties::CharacterSize size)
{
    return fromText(time.toString(QStringLiteral("HH:mm")), size);
}

DotGrid DateTimePicture::date(const QDate& date, ItemProperties::CharacterSize size, bool isStatic)
{
    // Five cells of a large font would not fit the window, so a still date
    // keeps to the medium one.
    if (isStatic)
        return fromText(date.toString(QStringLiteral("dd/MM")),
                        size == ItemProperties::CharacterSize::Large ? ItemProperties::CharacterSize::Medium : size);
    return fromText(date.toString(QStringLiteral("dd/MM/yyyy")), size);
}

DotGrid DateTimePicture::temperature(ItemProperties::CharacterSize size)
{
    const DotGrid digits = fromText(kSampleTemperature, size);
    const DotGrid& degrees = DegreeCelsiusGlyph::ofSize(size);
    // The degree sign follows the digits directly, both pasted from the top row.
    DotGrid picture(digits.width() + degrees.width(), DotGrid::kPictureRows);
    picture.paste(digits, 0, 0);
    picture.paste(degrees, digits.width(), 0);
    return picture;
}

DotGrid DateTimePicture::ofItem(const TheAnimationItem& item, const QDateTime& now)
{
    const std::optional<TLedProgram> kind = KindCode::kindOf(item.nameint);
    // A kind code with no known kind gives an empty grid, as do the animation and text kinds.
    if (!kind)
        return {};
    switch (*kind) {
    case TLedProgram::mbtime:
        return clock(now.time(), sizeOf(item));
    case TLedProgram::mbdate:
        // Check_BB 1 marks a static item, whose date shows only day and month.
        return date(now.date(), sizeOf(item), item.Check_BB == 1);
    case TLedProgram::mbtemp:
        return temperature(sizeOf(item));
    case TLedProgram::mbAnimination:
    case TLedProgram::mbtext:
    case TLedProgram::mbtext2:
        break;
    }
    return {};
}
