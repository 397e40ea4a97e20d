#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

struct TheAnimationItem;

// The preview saved as an animated GIF of the cross: one item's run, or one
// pass of the whole program in preview mode; each frame the LED view's
// picture at a tick, played at the real speed.
namespace PreviewExport {

constexpr int kWholeProgram = -1;

struct Summary
{
    int frames = 0;
    qint64 durationMs = 0;
};

// `position` is an item of `items`, or kWholeProgram. Text items read their
// bitmaps under `homeDir`; the clock and the date show `now`.
bool save(const QVector<TheAnimationItem>& items, int position, const QString& homeDir, const QDateTime& now,
          bool everyTick, const QString& path, QString* error, Summary* summary = nullptr);

} // namespace PreviewExport
