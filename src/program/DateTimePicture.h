#pragma once

#include "DotGrid.h"
#include "ItemProperties.h"
#include "TheAnimationData.h"

#include <QDateTime>
#include <QString>

// The preview pictures of date, clock and temperature items: 16 rows of dots
// (DotGrid), as wide as their text. The sign draws these items from its own
// clock and thermometer; the PC shows its own date and time and a sample
// temperature of 25 degrees. The time is an argument so that callers and
// tests choose it; the preview reads it once when an item starts.
//
// | picture              | text          | width small / medium / large |
// | clock                | "HH:mm"       | 40 / 40 / 80                 |
// | date                 | "dd/MM/yyyy"  | 80 / 80 / 160                |
// | date, static         | "dd/MM"       | 40 (large uses the medium font) |
// | temperature          | "25" + degree Celsius sign | 32 / 32 / 56    |
class DateTimePicture
{
public:
    // The size an item's font code (showlab_1) selects; any unknown code is small.
    static ItemProperties::CharacterSize sizeOf(const TheAnimationItem& item);

    // `text` in the font, one cell per character, every "-" drawn as "/".
    // Font rows that fall outside the picture's rows stay off.
    static DotGrid fromText(const QString& text, ItemProperties::CharacterSize size);

    static DotGrid clock(const QTime& time, ItemProperties::CharacterSize size);
    static DotGrid date(const QDate& date, ItemProperties::CharacterSize size, bool isStatic);
    static DotGrid temperature(ItemProperties::CharacterSize size);

    // The picture of a date, clock or temperature item at `now`; an empty
    // grid for the other kinds.
    static DotGrid ofItem(const TheAnimationItem& item, const QDateTime& now);
};
