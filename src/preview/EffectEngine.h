#pragma once

#include "DisplayBuffer.h"
#include "EffectTable.h"
#include "LedView.h"
#include "PreviewPicture.h"

// Runs one effect code on a picture: enters, holds for the pause, leaves, and
// starts over. Each tick is a function of the state and the time the caller
// passes in, so a test plays it frame by frame.
class EffectEngine
{
public:
    enum Phase { Entering = 0, Holding = 1, Leaving = 2 };

    // Resets the state for a new run; the still effect draws at once and its
    // hold begins at nowMs, as does the blink's pause.
    void start(const PreviewPicture& picture, int code, int pauseCode, EffectTable::Timer timer, qint64 nowMs,
               LedView* view, DisplayBuffer* buffer);
    // One timer tick. True when the run has ended: the caller shows the next
    // item in preview mode; otherwise the next tick starts the run over.
    bool tick(qint64 nowMs, LedView* view, DisplayBuffer* buffer);

    const EffectTable::Entry& entry() const { return m_entry; }
    int stepCounter() const { return m_step; }
    Phase phase() const { return m_phase; }
    int pauseMs() const { return m_pauseMs; }
    int fadeLevel() const { return m_fadeLevel; }
    // The band effects' current band as first and last picture column (0 to
    // 39 on the clock timer, 0 to 31 on the temperature timer); -1 for the
    // other effects.
    int bandFirst() const;
    int bandLast() const { return bandFirst() < 0 ? -1 : bandFirst() + 7; }

private:
    bool tickSteps(qint64 nowMs, LedView* view, DisplayBuffer* buffer);
    bool tickFade(qint64 nowMs, LedView* view);
    bool pausePassed(qint64 nowMs) const { return nowMs - m_holdStart >= m_pauseMs; }

    PreviewPicture m_picture;
    EffectTable::Entry m_entry;
    int m_step = 0;
    Phase m_phase = Entering;
    int m_pauseMs = 0;
    qint64 m_holdStart = 0;
    bool m_blinkShown = false;
    int m_fadeLevel = LedView::kLit;
};
