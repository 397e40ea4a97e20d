#pragma once

#include "RenderFamily.h"

// The editing font of a text item: its style buttons and its size code.
struct TextStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int sizeCode = RenderFamily::kSmall;

    bool isOutline() const { return sizeCode == RenderFamily::kOutline; }
};
