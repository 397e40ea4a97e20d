/*
 * Builds the timing entry of an effect code. The layout width, first column and band count come
 * from the timer alone. A switch on the code then fills the kind, step mode, run length, hold
 * point and end, and codes it does not name keep the still defaults of Entry.
 */
#include "EffectTable.h"

bool EffectTable::isKnown(int code)
{
    // Code 17 and anything outside 1 to 16 are unknown, though entry() still answers them with the
    // still entry.
    return (code >= 1 && code <= 16) || code == 18;
}

EffectTable::Entry EffectTable::entry(int code, Timer timer, int pictureWidth)
{
    const bool temperature = timer == Timer::Temperature;
    const int w = pictureWidth;
    Entry e;
    e.layoutWidth = temperature ? 32 : 40;
    e.layoutFirst = temperature ? 8 : 4;
    e.bands = temperature ? 4 : 5;
    switch (code) {
    case 2:
        e.kind = Kind::Blink;
        e.runLength = w;
        break;
    case 3:
    case 4:
        e.kind = Kind::Steps;
        e.mode = code - 3;
        e.runLength = w;
        e.step = 2;
        // Mode 1 needs one step more than mode 0 to stand centred, on either timer.
        e.holdAt = (temperature ? 38 : 42) + (code == 4 ? 2 : 0);
        // A 40-dot picture on code 3 with the clock timer steps by 2, holds at 42 and ends once
        // the counter passes 88.
        e.endAfter = w + 48;
        break;
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
        e.kind = Kind::Steps;
        e.mode = code - 3;
        e.factor = 10;
        e.runLength = 16;
        e.holdAt = 16;
        e.endAfter = 32;
        break;
    case 7:
    case 8:
        e.kind = Kind::Steps;
        e.mode = code - 3;
        e.factor = 10;
        e.runLength = 16;
        e.holdAt = code == 7 ? 24 : (temperature ? 16 : 20);
        e.endAfter = 47;
        break;
    case 13:
    case 14:
        e.kind = Kind::Steps;
        // Codes 13 and 14 take the band modes 11 and 12: with 5 clock bands the hold starts at 80
        // and the run ends after 159, with 4 temperature bands at 64 and 127.
        e.mode = code - 2;
        e.factor = 5;
        e.runLength = 16;
        e.holdAt = 16 * e.bands;
        e.endAfter = 2 * 16 * e.bands - 1;
        break;
    case 15:
        e.kind = Kind::Steps;
        e.mode = 13;
        e.runLength = 8;
        e.holdAt = 8;
        e.endAfter = 15;
        break;
    case 16:
        e.kind = Kind::Fade;
        break;
    case 18:
        e.kind = Kind::Steps;
        e.mode = 14;
        e.factor = 5;
        // On the clock the run is 48 whatever the picture's width; on the temperature timer it is
        // the width, and the run out adds 32.
        e.runLength = temperature ? w : 48;
        e.holdAt = e.runLength;
        e.endAfter = e.runLength + (temperature ? 32 : 48);
        break;
    default: // 1, and unknown codes: still
        break;
    }
    return e;
}
