/*
 * Runs one item's effect in the phases Entering, Holding and Leaving, driven by tick calls that
 * carry the current time; start must come first. Still and Blink kinds redraw the whole picture,
 * Fade moves a brightness level, and Steps advance the DisplayBuffer and draw it. tick returns
 * true when a cycle has ended and resets itself to Entering, so the next tick begins a new cycle.
 */
#include "EffectEngine.h"

void EffectEngine::start(const PreviewPicture& picture, int code, int pauseCode, EffectTable::Timer timer, qint64 nowMs,
                         LedView* view, DisplayBuffer* buffer)
{
    m_picture = picture;
    m_entry = EffectTable::entry(code, timer, picture.width());
    m_step = 0;
    m_phase = Entering;
    // The pause code counts steps of 2 seconds, so code 3 holds for 6000 ms.
    m_pauseMs = pauseCode * 2000;
    m_holdStart = nowMs;
    m_blinkShown = false;
    // Entering counts the fade level down from kLit to 0, and Leaving counts it back up.
    m_fadeLevel = LedView::kLit;
    buffer->clear();
    if (m_entry.kind == EffectTable::Kind::Still) {
        view->drawCentred(m_picture);
        m_phase = Holding;
    }
}

bool EffectEngine::tick(qint64 nowMs, LedView* view, DisplayBuffer* buffer)
{
    switch (m_entry.kind) {
    case EffectTable::Kind::Still:
        if (!pausePassed(nowMs))
            return false;
        view->drawCentred(m_picture);
        m_holdStart = nowMs;
        return true;
    case EffectTable::Kind::Blink:
        // The picture blinks on every tick whether or not the pause has passed.
        m_blinkShown = !m_blinkShown;
        if (m_blinkShown)
            view->drawCentred(m_picture);
        else
            view->drawEmpty();
        if (!pausePassed(nowMs))
            return false;
        m_holdStart = nowMs;
        return true;
    case EffectTable::Kind::Fade:
        return tickFade(nowMs, view);
    case EffectTable::Kind::Steps:
        return tickSteps(nowMs, view, buffer);
    }
    return false;
}

bool EffectEngine::tickSteps(qint64 nowMs, LedView* view, DisplayBuffer* buffer)
{
    if (m_phase == Holding) {
        if (pausePassed(nowMs))
            m_phase = Leaving;
        return false;
    }
    DisplayBuffer::Layout layout;
    layout.width = m_entry.layoutWidth;
    layout.first = m_entry.layoutFirst;
    layout.runLength = m_entry.runLength;
    layout.bands = m_entry.bands;
    buffer->step(m_entry.mode, m_step, m_phase == Leaving, m_picture, layout);
    view->drawBuffer(*buffer);
    m_step += m_entry.step;
    // When the hold starts, the end test is skipped on that tick; a cycle ends only once the step
    // counter passes endAfter while leaving.
    if (m_phase == Entering && m_step >= m_entry.holdAt) {
        m_phase = Holding;
        m_holdStart = nowMs;
    } else if (m_step > m_entry.endAfter) {
        m_step = 0;
        m_phase = Entering;
        // Clearing the buffer starts the next cycle from an unlit window.
        buffer->clear();
        return true;
    }
    return false;
}

bool EffectEngine::tickFade(qint64 nowMs, LedView* view)
{
    constexpr int kFadeStep = 15;
    if (m_phase == Holding) {
        if (pausePassed(nowMs))
            m_phase = Leaving;
        return false;
    }
    m_fadeLevel += m_phase == Entering ? -kFadeStep : kFadeStep;
    view->drawFaded(m_picture, m_fadeLevel);
    // The level is clamped because steps of 15 can overshoot 0 or kLit.
    if (m_phase == Entering && m_fadeLevel <= 0) {
        m_fadeLevel = 0;
        m_phase = Holding;
        m_holdStart = nowMs;
    } else if (m_phase == Leaving && m_fadeLevel >= LedView::kLit) {
        m_fadeLevel = LedView::kLit;
        m_phase = Entering;
        return true;
    }
    return false;
}

int EffectEngine::bandFirst() const
{
    const int mode = m_entry.mode;
    // A result of -1 means no band is being filled, because the effect is not band mode 11 or 12.
    if (m_entry.kind != EffectTable::Kind::Steps || (mode != 11 && mode != 12))
        return -1;
    return DisplayBuffer::bandColumn(mode, m_step, m_entry.bands);
}
