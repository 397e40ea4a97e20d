#pragma once

#include <QMetaType>

// What a row of the visible lists carries: its position in the master list.
struct TAnimationObject
{
    int Index = -1;
};

Q_DECLARE_METATYPE(TAnimationObject)
