/*
 * Drives one LED preview. Each start method sets up the scroll, the effect engine or the animation
 * player, and records which timer and interval the caller should run. tick dispatches to the part
 * that matches that timer. stop sets the timer to None, so later ticks do nothing until the next
 * start.
 */
#include "SignPreview.h"

namespace {
constexpr int kTextFactor = 19;
}

void SignPreview::clear()
{
    // Stopping first leaves no timer ticking on the emptied buffer and view.
    stop();
    m_buffer.clear();
    m_view.clear();
}

void SignPreview::stop()
{
    m_animation.stop();
    m_timer = Timer::None;
    m_intervalMs = 0;
}

void SignPreview::previewTextItem(int entryEffect, const QString& bitmapPath, int pauseCode, int speedCode, bool text2,
                                  qint64 nowMs, QString* error)
{
    stop();
    if (textScrolls(entryEffect, text2)) {
        // Scrolling texts read the whole bitmap; the others only the sign's shown columns.
        const PreviewPicture picture = PreviewPicture::fromFile(bitmapPath, 0, error);
        // Clearing happens after the read, so the scroll starts on an empty buffer and view.
        clear();
        // Effect 3 scrolls in step mode 0, effect 4 in mode 1; speed code 5 gives a 95 ms
        // interval.
        startScroll(picture, entryEffect == 3 ? 0 : 1, speedCode * kTextFactor);
        return;
    }
    const PreviewPicture picture = PreviewPicture::fromFile(bitmapPath, DisplayBuffer::kShownColumns, error);
    // Effect 2 becomes engine code 2; every other non-scrolling effect becomes code 1, on the
    // clock timer.
    startEffect(picture, entryEffect == 2 ? 2 : 1, pauseCode, speedCode, EffectTable::Timer::Clock, nowMs);
}

void SignPreview::startScroll(const PreviewPicture& picture, int stepMode, int intervalMs)
{
    m_scroll.start(picture, stepMode);
    m_timer = Timer::TextScroll;
    m_intervalMs = intervalMs;
}

void SignPreview::startEffect(const PreviewPicture& picture, int code, int pauseCode, int speedCode,
                              EffectTable::Timer timer, qint64 nowMs)
{
    m_engine.start(picture, code, pauseCode, timer, nowMs, &m_view, &m_buffer);
    m_timer = timer == EffectTable::Timer::Clock ? Timer::Clock : Timer::Temperature;
    // The interval is read after start, from the entry the engine chose for this code.
    m_intervalMs = speedCode * m_engine.entry().factor;
}

void SignPreview::startAnimation(const AnimationClip& clip, int speedCode)
{
    m_animation.start(clip, speedCode, &m_view);
    // Only a moving clip sets a timer; otherwise the timer and interval keep their previous
    // values.
    if (m_animation.isMoving()) {
        m_timer = Timer::Animation;
        m_intervalMs = m_animation.intervalMs();
    }
}

void SignPreview::drawStill(const PreviewPicture& picture, bool centred)
{
    if (centred)
        m_view.drawCentred(picture);
    else
        m_view.drawFromColumnZero(picture);
}

bool SignPreview::tick(qint64 nowMs)
{
    switch (m_timer) {
    case Timer::None:
        return false;
    case Timer::TextScroll:
        return m_scroll.tick(&m_view, &m_buffer);
    case Timer::Clock:
    case Timer::Temperature:
        return m_engine.tick(nowMs, &m_view, &m_buffer);
    case Timer::Animation:
        m_animation.tick(&m_view);
        // The interval is re-read after each frame, so the caller restarts its timer with the next
        // frame's value.
        m_intervalMs = m_animation.intervalMs();
        return false;
    }
    return false;
}
