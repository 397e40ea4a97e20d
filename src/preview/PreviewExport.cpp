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
    const qint64 end = position == kWholeProgram ? PreviewRecorder::recordProgram(items, homeDir, now, sink)
                                                 : PreviewRecorder::recordItem(items.at(position), homeDir, now, sink);
    if (!gif.save(path, end, error))
        return false;
    if (summary)
        *summary = {gif.frameCount(), end};
    return true;
}

} // namespace PreviewExport
