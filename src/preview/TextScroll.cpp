/*
 * Steps a picture through the display buffer two columns per tick and reports when a full pass has
 * ended.
 */
#include "TextScroll.h"

void TextScroll::start(const PreviewPicture& picture, int stepMode)
{
    m_picture = picture;
    m_mode = stepMode == 1 ? 1 : 0;
    m_step = 0;
}

bool TextScroll::tick(LedView* view, DisplayBuffer* buffer)
{
    const int width = m_picture.width();
    buffer->step(m_mode, m_step, m_step >= width, m_picture, DisplayBuffer::Layout());
    view->drawBuffer(*buffer);
    m_step += 2;
    // The pass ends on the tick that makes the step exceed width plus the shown columns.
    if (m_step <= width + DisplayBuffer::kShownColumns)
        return false;
    m_step = 0;
    return true;
}
