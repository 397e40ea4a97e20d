#pragma once

#include "PreviewHome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

struct TheAnimationItem;

// The preview saved as an animated GIF of the cross: one item's run, or one
// pass of the whole program in preview mode; each frame the LED view's
// picture at a tick, played at the real speed.
namespace PreviewExport {

constexpr int kWholeProgram = -1;

struct Summary
{
    int frames = 0;
    qint64 durationMs = 0; // recorded
    qint64 playsMs = 0;    // how long the whole plays: more than recorded when the recording was cut
    QStringList warnings;  // animations recorded dark: their files cannot play

    bool cut() const { return playsMs > durationMs; }
    // The whole plays longer than playsMs, where the measure stopped.
    bool playsLonger() const;
};

// A play's length as "6 h 22 min", "12 min 5 s" or "40 s"; units that read the same in the four languages.
QString lengthText(qint64 ms);

// `position` is an item of `items`, or kWholeProgram. Text items read their
// bitmaps under the home's folder, animation items their files through its
// library; the clock and the date show `now`. An animation that is no
// picture of the cross plays beside it: every frame is then that much wider.
// A set `cancel` ends the recording and writes nothing: false with an empty
// error. `recorded` hears, now and then, how far the recording has come.
struct Control
{
    const std::atomic_bool* cancel = nullptr;
    std::function<void(qint64 recordedMs)> recorded;
};
bool save(const QVector<TheAnimationItem>& items, int position, const PreviewHome& home, const QDateTime& now,
          bool everyTick, const QString& path, QString* error, Summary* summary = nullptr, const Control& control = {});

} // namespace PreviewExport
