/*
 * Maps control positions to the byte codes stored in items and back. Slider positions are clamped
 * to 1..5 and index the tables.
 */
#include "ItemCodes.h"

namespace ItemCodes {

namespace {
constexpr quint8 kSpeeds[] = {7, 5, 3, 2, 1};
constexpr quint8 kPauses[] = {1, 3, 5, 7, 9};

int sliderOf(const quint8 (&codes)[5], quint8 code)
{
    for (int i = 0; i < 5; ++i) {
        if (codes[i] == code)
            return i + 1;
    }
    return 0;
}
} // namespace

quint8 effectCodeOfPosition(int position)
{
    return position == 16 ? 18 : quint8(position + 1);
}

int effectPositionOfCode(quint8 code)
{
    // Code 0 gives -1 here; effectPositionOf handles 0 before calling.
    return code == 18 ? 16 : int(code) - 1;
}

quint8 speedCodeOfSlider(int position)
{
    return kSpeeds[qBound(1, position, 5) - 1];
}

int sliderOfSpeedCode(quint8 code)
{
    return sliderOf(kSpeeds, code);
}

quint8 pauseCodeOfSlider(int position)
{
    return kPauses[qBound(1, position, 5) - 1];
}

int sliderOfPauseCode(quint8 code)
{
    return sliderOf(kPauses, code);
}

qint32 withBold(qint32 fontbold, bool bold)
{
    // Clears the whole low nibble before setting bit 0, so the higher bits survive and any other
    // low bits are dropped.
    return (fontbold & ~0x0F) | (bold ? 1 : 0);
}

bool isBold(qint32 fontbold)
{
    return (fontbold & 0x0F) == 1;
}

} // namespace ItemCodes
