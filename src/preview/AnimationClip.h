#pragma once

#include "DotGrid.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

// The frames of an animation's GIF file as the preview plays them. A file
// whose picture is square and 48 dots (or a whole multiple of 48 pixels)
// across is a picture of the cross: each frame becomes the 48 x 48 dots of
// the sign face. Any other picture is kept as it is, to be shown beside the
// cross. The file is read with bounds: a picture too large, too many frames
// or too many pixels in all are not read beyond the bound.
class AnimationClip
{
public:
    static constexpr int kMaxFrames = 1000;
    static constexpr int kMaxSide = 1024;
    static constexpr qint64 kMaxPixels = 32LL * 1024 * 1024; // all frames together
    // Viewers play a GIF delay under 20 ms as 100 ms; so do we, so that a
    // file of zero delays does not spin.
    static constexpr int kShortestDelayMs = 20;
    static constexpr int kDefaultDelayMs = 100;

    struct Frame
    {
        DotGrid dots; // a picture of the cross: 48 x 48
        QImage image; // any other picture: the frame as it is
        int delayMs = kDefaultDelayMs;
    };

    AnimationClip() = default;

    // An empty clip when the file cannot be read; `error` names the file and says why.
    static AnimationClip load(const QString& path, QString* error = nullptr);
    // Whether a picture of this size is a picture of the cross.
    static bool isCrossSize(QSize size);
    // Reads the header only: whether the file can play, and the size of the
    // picture it shows beside the cross (an empty size for a picture of the
    // cross). False with `error` naming the file when it cannot play.
    static bool probe(const QString& path, QSize* beside, QString* error = nullptr);

    bool isEmpty() const { return m_frames.isEmpty(); }
    bool isCross() const { return m_cross; }
    QSize size() const { return m_size; }
    int frameCount() const { return int(m_frames.size()); }
    const Frame& frame(int index) const { return m_frames.at(index); }
    // True when the file held more than the bounds let through.
    bool truncated() const { return m_truncated; }

    // How long a frame stands at a speed in percent of normal (100 plays the file's delays).
    int delayMs(int index, int speedPercent) const;
    // One pass of all frames at that speed.
    qint64 passMs(int speedPercent) const;

    // The dots of a picture of the cross: each dot the brightest pixel of
    // the middle of its square, lit when a colour component reaches 128
    // (lime and white are lit; the dim green of an unlit dot and black are not).
    static DotGrid dotsOf(const QImage& image);

private:
    QVector<Frame> m_frames;
    QSize m_size;
    bool m_cross = false;
    bool m_truncated = false;
};
