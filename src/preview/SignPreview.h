#pragma once

#include "AnimationPlayer.h"
#include "DisplayBuffer.h"
#include "EffectEngine.h"
#include "LedView.h"
#include "PreviewPicture.h"
#include "TextScroll.h"

#include <QString>

// The preview of one item in the LED view. The caller owns the timers: it
// starts the one activeTimer() names at intervalMs(), calls tick() on each
// timeout with the current time, and shows the next item in preview mode
// when tick() says the run has ended. Date, clock and temperature pictures
// are composed elsewhere and come in as pictures.
class SignPreview
{
public:
    // The timers of the main window that drive a preview.
    enum class Timer { None, TextScroll, Clock, Temperature, Animation };

    LedView& view() { return m_view; }
    const LedView& view() const { return m_view; }
    const DisplayBuffer& buffer() const { return m_buffer; }
    const EffectEngine& engine() const { return m_engine; }
    const TextScroll& scroll() const { return m_scroll; }
    const AnimationPlayer& animation() const { return m_animation; }
    // The animation frame shown beside the cross; null when there is none.
    QImage beside() const { return m_animation.beside(); }

    // Stops the preview, empties the buffer and the LED view, draws the arms.
    void clear();
    // Stops the running timer; the picture stays.
    void stop();

    // A text (or text2) item from its rendered bitmap. Entry effect 3 or 4
    // scrolls the whole bitmap (text items only); effect 2 blinks its first
    // 48 columns; any other code shows them still for the pause. A missing or
    // unreadable file previews as an empty window; `error` names the file.
    // Whether a text item's effect scrolls its whole picture through; any
    // other shows the first columns the sign has, and no more.
    static bool textScrolls(int entryEffect, bool text2) { return !text2 && (entryEffect == 3 || entryEffect == 4); }
    void previewTextItem(int entryEffect, const QString& bitmapPath, int pauseCode, int speedCode, bool text2,
                         qint64 nowMs, QString* error = nullptr);
    // The continuous scroll (step mode 0 or 1) of a picture, one tick per intervalMs.
    void startScroll(const PreviewPicture& picture, int stepMode, int intervalMs);
    // An effect code on a composed picture, on the clock timer (clock and text
    // items) or the temperature timer, at speedCode times the code's factor.
    void startEffect(const PreviewPicture& picture, int code, int pauseCode, int speedCode, EffectTable::Timer timer,
                     qint64 nowMs);
    // An animation's frames in a loop at the speed code's pace; a clip of
    // one frame stands with no timer. An empty clip leaves the face dark.
    void startAnimation(const AnimationClip& clip, int speedCode);
    // A still picture with no timer: centred, or from column 0.
    void drawStill(const PreviewPicture& picture, bool centred);

    Timer activeTimer() const { return m_timer; }
    int intervalMs() const { return m_intervalMs; }

    // One tick of the active timer; true when the run has ended (an
    // animation loops: its run never ends by itself). Does nothing without an
    // active timer.
    bool tick(qint64 nowMs);

private:
    LedView m_view;
    DisplayBuffer m_buffer;
    EffectEngine m_engine;
    TextScroll m_scroll;
    AnimationPlayer m_animation;
    Timer m_timer = Timer::None;
    int m_intervalMs = 0;
};
