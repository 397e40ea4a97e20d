/*
 * Keeps the preview-mode flag and the current item's pause sum, and picks the next position in the
 * looping program.
 */
#include "PreviewMode.h"

void PreviewMode::enter()
{
    m_active = true;
    m_pauseSumMs = 0;
}

void PreviewMode::leave()
{
    m_active = false;
}

bool PreviewMode::pauseTick(int pauseCode, int intervalMs)
{
    if (!m_active)
        return false;
    m_pauseSumMs += intervalMs;
    // Pause code 3 fires on the sixth 1000 ms tick (6000 ms); code 0 fires on the first.
    if (m_pauseSumMs < 2000 * pauseCode)
        return false;
    m_pauseSumMs = 0;
    return true;
}

int PreviewMode::nextPosition(int current, int count)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current + 1 >= count)
        return 0;
    return current + 1;
}
