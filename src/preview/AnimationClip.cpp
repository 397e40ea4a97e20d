/*
 * Reads an animation's GIF file under fixed bounds into frames for the preview. checkHeader forces
 * the GIF format and rejects a picture with a side outside 1 to kMaxSide before any frame is
 * decoded. probe stops after that check, while load goes on to decode frames until a bound, a
 * broken frame or a frame of another size stops it. Frames of a picture of the cross are kept as
 * dots through dotsOf, and frames of any other picture are kept as ARGB32 images. delayMs and
 * passMs scale the file's delays by a speed percentage.
 */
#include "AnimationClip.h"

#include "LedView.h"

#include <QDir>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAnimationClip, "cross.preview")

namespace {

QString fail(QString* error, const QString& path, const QString& why)
{
    // The message is written only when the caller passed somewhere to put it.
    if (error)
        *error = QStringLiteral("Cannot play the animation file %1: %2").arg(QDir::toNativeSeparators(path), why);
    return why;
}

bool withinBounds(QSize size)
{
    // An invalid or empty size, which includes a side of 0, fails just as a side over kMaxSide
    // does.
    return size.isValid() && !size.isEmpty() && size.width() <= AnimationClip::kMaxSide &&
           size.height() <= AnimationClip::kMaxSide;
}

} // namespace

bool AnimationClip::isCrossSize(QSize size)
{
    // Square sides of 48 or 96 count, with 96 giving 2 pixels a dot; 100 x 100 or 48 x 96 do not.
    return size.width() == size.height() && size.width() >= LedView::kSize && size.width() % LedView::kSize == 0;
}

// The file decides nothing until checked: the format is forced to GIF, and
// the size is read from the header before any frame is decoded.
static bool checkHeader(QImageReader& reader, const QString& path, QString* error)
{
    if (!reader.canRead()) {
        fail(error, path, reader.errorString());
        return false;
    }
    const QSize size = reader.size();
    if (!withinBounds(size)) {
        fail(error, path,
             QStringLiteral("its picture of %1 x %2 pixels is not between 1 and %3 pixels a side")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(AnimationClip::kMaxSide));
        return false;
    }
    return true;
}

bool AnimationClip::probe(const QString& path, QSize* beside, QString* error)
{
    // Naming the format keeps the reader from guessing one from the file's contents.
    QImageReader reader(path, QByteArrayLiteral("gif"));
    if (!checkHeader(reader, path, error))
        return false;
    if (beside)
        *beside = isCrossSize(reader.size()) ? QSize() : reader.size();
    return true;
}

AnimationClip AnimationClip::load(const QString& path, QString* error)
{
    AnimationClip clip;
    QImageReader reader(path, QByteArrayLiteral("gif"));
    if (!checkHeader(reader, path, error))
        return clip;
    const QSize size = reader.size();
    clip.m_size = size;
    clip.m_cross = isCrossSize(size);
    qint64 pixels = 0;
    while (reader.canRead()) {
        // Both bounds are tested before a frame is read, and the products use qint64 so they
        // cannot overflow. With 1024 x 1024 frames, each frame counts 1,048,576 pixels, so 32
        // frames fit under kMaxPixels and the 33rd sets truncated.
        if (clip.m_frames.size() >= kMaxFrames || pixels + qint64(size.width()) * size.height() > kMaxPixels) {
            clip.m_truncated = true;
            break;
        }
        const QImage image = reader.read();
        if (image.isNull())
            break; // a broken frame ends the animation; the frames before it play
        // Qt's reader gives each frame whole at the picture's size; a frame
        // of another size is no frame of this animation.
        if (image.size() != size)
            break;
        pixels += qint64(size.width()) * size.height();
        Frame frame;
        const int delay = reader.nextImageDelay();
        frame.delayMs = delay < kShortestDelayMs ? kDefaultDelayMs : delay;
        if (clip.m_cross)
            frame.dots = dotsOf(image);
        else
            frame.image = image.convertToFormat(QImage::Format_ARGB32);
        clip.m_frames.append(frame);
    }
    // When no frame was read, a fresh clip is returned so that the size and cross flag already set
    // do not show through.
    if (clip.m_frames.isEmpty()) {
        fail(error, path, reader.errorString());
        return AnimationClip();
    }
    if (clip.m_truncated)
        qCWarning(lcAnimationClip) << "playing the first" << clip.m_frames.size() << "frames of" << path;
    return clip;
}

int AnimationClip::delayMs(int index, int speedPercent) const
{
    if (index < 0 || index >= m_frames.size())
        return kDefaultDelayMs;
    // A speed below 1 percent counts as 1, and the division rounds half up. A delay of 100 ms at
    // 150 percent gives (10000 + 75) / 150 = 67, and no result is below 1 ms.
    const int percent = std::max(1, speedPercent);
    return std::max(1, int((qint64(m_frames.at(index).delayMs) * 100 + percent / 2) / percent));
}

qint64 AnimationClip::passMs(int speedPercent) const
{
    // Summing the rounded delay of each frame gives the same total the player waits through frame
    // by frame.
    qint64 sum = 0;
    for (int i = 0; i < m_frames.size(); ++i)
        sum += delayMs(i, speedPercent);
    return sum;
}

DotGrid AnimationClip::dotsOf(const QImage& picture)
{
    DotGrid dots(LedView::kSize, LedView::kSize);
    // A picture of any other size gives the grid as constructed, with no dot set.
    if (!isCrossSize(picture.size()))
        return dots;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int scale = image.width() / LedView::kSize;
    // The middle pixels of each square: one of the dot's pixels whichever
    // corner of its square the dot is drawn from.
    const int first = (scale - 1) / 2;
    const int last = scale / 2;
    for (int row = 0; row < LedView::kSize; ++row) {
        for (int column = 0; column < LedView::kSize; ++column) {
            int brightest = 0;
            for (int y = row * scale + first; y <= row * scale + last; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = column * scale + first; x <= column * scale + last; ++x) {
                    const QRgb p = line[x];
                    // Pixels less than half opaque add nothing to the brightness.
                    if (qAlpha(p) >= 128)
                        brightest = std::max({brightest, qRed(p), qGreen(p), qBlue(p)});
                }
            }
            dots.setDot(column, row, brightest >= 128);
        }
    }
    return dots;
}
