#pragma once

#include "AnimationClip.h"

#include <QImage>

class LedView;

// Plays an animation's frames in a loop at the speed of the item's speed
// code, as the sign plays its animations; the item's pause, not the loop,
// decides when preview mode moves on. A picture of the cross lights the dots
// of the whole face; any other picture stands beside the cross, which stays
// dark.
class AnimationPlayer
{
public:
    // Shows the first frame. A speed code no slider gives plays at normal speed.
    void start(const AnimationClip& clip, int speedCode, LedView* view);
    void stop();

    // Shows the next frame, the first after the last.
    void tick(LedView* view);

    bool isRunning() const { return !m_clip.isEmpty(); }
    // More than one frame: the timer runs.
    bool isMoving() const { return m_clip.frameCount() > 1; }
    const AnimationClip& clip() const { return m_clip; }
    int frameIndex() const { return m_frame; }
    int speedPercent() const { return m_speedPercent; }
    // How long the frame shown stands.
    int intervalMs() const { return m_clip.delayMs(m_frame, m_speedPercent); }
    // One pass of all frames.
    qint64 passMs() const { return m_clip.passMs(m_speedPercent); }
    // The frame shown beside the cross; null for a picture of the cross.
    QImage beside() const;

private:
    void show(LedView* view) const;

    AnimationClip m_clip;
    int m_frame = 0;
    int m_speedPercent = 100;
};
