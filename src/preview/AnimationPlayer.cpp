/*
 * Holds a clip, the index of the frame shown and a speed. start and tick move the index and draw
 * frames of the cross on the view, while beside hands other frames to the caller.
 */
#include "AnimationPlayer.h"

#include "AnimationLibrary.h"
#include "LedView.h"

void AnimationPlayer::start(const AnimationClip& clip, int speedCode, LedView* view)
{
    m_clip = clip;
    m_frame = 0;
    m_speedPercent = AnimationLibrary::gifSpeed(speedCode);
    show(view);
}

void AnimationPlayer::stop()
{
    m_clip = AnimationClip();
    m_frame = 0;
}

void AnimationPlayer::tick(LedView* view)
{
    if (m_clip.isEmpty())
        return;
    // The isEmpty check above keeps the modulo away from a zero frame count.
    m_frame = (m_frame + 1) % m_clip.frameCount();
    show(view);
}

QImage AnimationPlayer::beside() const
{
    if (m_clip.isEmpty() || m_clip.isCross())
        return {};
    return m_clip.frame(m_frame).image;
}

void AnimationPlayer::show(LedView* view) const
{
    if (view && !m_clip.isEmpty() && m_clip.isCross())
        view->drawFace(m_clip.frame(m_frame).dots);
}
