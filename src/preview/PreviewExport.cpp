#include "PreviewExport.h"

#include "LedImage.h"
#include "PreviewGif.h"
#include "PreviewRecorder.h"
#include "TheAnimationData.h"

namespace PreviewExport {

bool save(const QVector<TheAnimationItem>& items, int position, const QString& homeDir, const QDateTime& now,
          bool everyTick, const QString& path, QString* error, Summary* summary)
{
    if (items.isEmpty() || position < kWholeProgram || position >= items.size()) {
        if (error)
            *error = items.isEmpty() ? QStringLiteral("The program has no item to preview")
                                     : QStringLiteral("There is no item %1 in a program of %2 items")
                                           .arg(position + 1)
                                           .arg(items.size());
        return false;
    }
    PreviewGif gif(everyTick);
    const PreviewRecorder::FrameSink sink = [&gif](const LedView& view, qint64 atMs) {
        gif.addFrame(LedImage::draw(view), atMs);
    };
    qint64 plays = 0;
    const qint64 end = position == kWholeProgram
                           ? PreviewRecorder::recordProgram(items, homeDir, now, sink, &plays)
                           : PreviewRecorder::recordItem(items.at(position), homeDir, now, sink, &plays);
    if (!gif.save(path, end, error))
        return false;
    if (summary)
        *summary = {gif.frameCount(), end, plays};
    return true;
}

bool Summary::playsLonger() const
{
    return playsMs >= PreviewRecorder::kMeasureLimitMs;
}

QString lengthText(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds >= 3600)
        return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60);
    if (seconds >= 60)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 s").arg(seconds);
}

} // namespace PreviewExport
