#pragma once

#include "DisplayBuffer.h"
#include "LedView.h"
#include "PreviewPicture.h"

// The continuous scroll of a picture of any width through the text window:
// step mode 0 (in at the right, out at the left) or 1 (the other way), two
// columns per tick, over again once the picture has left.
class TextScroll
{
public:
    void start(const PreviewPicture& picture, int stepMode);
    // One tick; true when the picture has left and the scroll starts over
    // (the next item is due in preview mode).
    bool tick(LedView* view, DisplayBuffer* buffer);

    int stepCounter() const { return m_step; }
    int stepMode() const { return m_mode; }

private:
    PreviewPicture m_picture;
    int m_mode = 0;
    int m_step = 0;
};
