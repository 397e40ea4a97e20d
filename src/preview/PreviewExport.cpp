/*
 * Records a preview run into a GIF. The animation files that will play are probed first to size
 * the canvas. One item or the whole program is then played through the recorder, and each frame it
 * hands over becomes a GIF frame. Last, the file is written and a summary filled. Cancellation is
 * checked only after recording returns.
 */
#include "PreviewExport.h"

#include "AnimationClip.h"
#include "LedImage.h"
#include "PreviewGif.h"
#include "PreviewRecorder.h"
#include "SignPreview.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"

namespace PreviewExport {

namespace {

// The largest animation picture that plays beside the cross, from the
// files' headers, so that every frame of the GIF has room for it; and why
// an animation will stay dark.
QSize besideRoom(const QVector<TheAnimationItem>& items, int position, const PreviewHome& home, QStringList* warnings)
{
    QSize room;
    for (int i = 0; i < items.size(); ++i) {
        // With one position only that item is probed; an animation whose file is missing or fails
        // the probe adds a warning with its index instead of room.
        if ((position != kWholeProgram && i != position) ||
            KindCode::kindOf(items.at(i).nameint) != TLedProgram::mbAnimination)
            continue;
        QString why;
        QSize beside;
        const QString path = home.animationFile(items.at(i), &why);
        if (!path.isEmpty() && AnimationClip::probe(path, &beside, &why))
            room = room.expandedTo(beside);
        else
            warnings->append(QStringLiteral("item %1 plays dark: %2").arg(i).arg(why));
    }
    return room;
}

} // namespace

bool save(const QVector<TheAnimationItem>& items, int position, const PreviewHome& home, const QDateTime& now,
          bool everyTick, const QString& path, QString* error, Summary* summary, const Control& control)
{
    // Positions below kWholeProgram or past the last item are refused, and the message numbers
    // items from 1.
    if (items.isEmpty() || position < kWholeProgram || position >= items.size()) {
        if (error)
            *error = items.isEmpty() ? QStringLiteral("The program has no item to preview")
                                     : QStringLiteral("There is no item %1 in a program of %2 items")
                                           .arg(position + 1)
                                           .arg(items.size());
        return false;
    }
    QStringList warnings;
    const QSize canvas = LedImage::canvasFor(besideRoom(items, position, home, &warnings));
    PreviewGif gif(everyTick, canvas);
    qint64 toldMs = 0;
    const PreviewRecorder::FrameSink sink = [&](const SignPreview& preview, qint64 atMs) {
        // Every frame is drawn at the canvas size fixed above, so a smaller picture beside the
        // cross sits in black.
        gif.addFrame(LedImage::draw(preview.view(), preview.beside(), canvas), atMs);
        // Once a second of recording is enough for a progress display.
        if (control.recorded && atMs >= toldMs + 1000) {
            toldMs = atMs;
            control.recorded(atMs);
        }
    };
    qint64 plays = 0;
    // The returned time ends the last frame of the GIF and becomes the recorded duration, while
    // `plays` receives how long the whole plays.
    const qint64 end = position == kWholeProgram
                           ? PreviewRecorder::recordProgram(items, home, now, sink, &plays, control.cancel)
                           : PreviewRecorder::recordItem(items.at(position), home, now, sink, &plays, control.cancel);
    // A cancelled recording writes nothing, and the cleared error lets the caller tell it from a
    // failure.
    if (control.cancel && control.cancel->load()) {
        if (error)
            error->clear();
        return false;
    }
    if (!gif.save(path, end, error))
        return false;
    if (summary)
        *summary = {gif.frameCount(), end, plays, warnings};
    return true;
}

bool Summary::playsLonger() const
{
    return playsMs >= PreviewRecorder::kMeasureLimitMs;
}

QString lengthText(qint64 ms)
{
    // Rounds to the nearest second: 3599500 ms gives 3600 s, shown as "1 h 0 min".
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds >= 3600)
        return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
    if (seconds >= 60)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 s").arg(seconds);
}

} // namespace PreviewExport
