#pragma once

#include "DotGrid.h"
#include "ItemProperties.h"

// The degree-Celsius sign drawn after the digits of a temperature picture,
// one per character size. Each is a full 16-row grid that goes into the
// picture unchanged, without the rows offset of the fonts:
//
// | size   | width | rows used |
// | small  | 16    | 3 to 10   |
// | medium | 16    | 2 to 12   |
// | large  | 24    | 0 to 15   |
//
// The "C" stands on the rows of the size's digits, the ring above its top.
class DegreeCelsiusGlyph
{
public:
    static const DotGrid& ofSize(ItemProperties::CharacterSize size);
};
