#pragma once

#include "TLedProgram.h"
#include "TheAnimationData.h"

// A clock item: entry and exit effect 1, speed 3, pause 5, nothing else set.
// It needs no bitmap, so a program of them can be sent anywhere.
inline TheAnimationItem clockItem()
{
    TheAnimationItem item;
    item.nameint = KindCode::kClock;
    item.inmodeint = item.outmodeint = 1;
    item.inspeed = 3;
    item.stoptime = 5;
    item.datastring = QStringLiteral("Heure");
    return item;
}
