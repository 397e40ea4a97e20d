#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "LedImage.h"

#include <memory>

class GifEncoder;

// An animated GIF of the LED view that plays at the real speed. Frames come
// in time order with the time they appear; each stands until the next one.
// GIF delays count hundredths of a second and viewers do not honour less
// than two, so by default a frame that comes less than 20 ms after the last
// kept one takes its place instead of following it; with everyTick every
// frame is kept, each for 20 ms at least, so such a GIF plays slower than
// the sign where ticks are shorter. Frames are the LED view's picture,
// with room for an animation shown beside it when the canvas is wider.
class PreviewGif
{
public:
    static constexpr int kShortestDelayMs = 20;

    explicit PreviewGif(bool everyTick, QSize canvas = {LedImage::kPixels, LedImage::kPixels});
    ~PreviewGif();

    // A picture of the canvas's size (LedImage::draw). A frame at the same
    // time as the one before replaces it: it was never on the screen.
    void addFrame(const QImage& picture, qint64 atMs);
    // Ends the last frame at endMs and writes the file atomically.
    bool save(const QString& path, qint64 endMs, QString* error);

    // The frames the file holds (a picture that repeats the one before only lengthens it).
    int frameCount() const;

private:
    void flush(qint64 untilMs);

    bool m_everyTick;
    QSize m_canvas;
    std::unique_ptr<GifEncoder> m_encoder;
    QImage m_pending;
    qint64 m_pendingAt = -1;
    qint64 m_writtenCs = 0;
    int m_frameCount = 0;
};
