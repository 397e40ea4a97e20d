#pragma once

#include "PreviewHome.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class SignPreview;
struct TheAnimationItem;

// Plays previews on a virtual clock as the main window's timers would play
// them, and hands over the preview (its LED view, and an animation frame
// shown beside it) at every change: when an item is loaded and after every
// tick of its timer. Each function returns the time, in
// milliseconds from the start, at which the recording ends.
namespace PreviewRecorder {

using FrameSink = std::function<void(const SignPreview& preview, qint64 atMs)>;

// A recording never runs longer than this, whatever the items say: a full
// program of long pauses fits, and a GIF stays of a size a viewer opens.
constexpr qint64 kLimitMs = 15 * 60 * 1000;
// How far a cut recording goes on, without pictures, to learn how long the
// whole plays; beyond this it is said to play longer.
constexpr qint64 kMeasureLimitMs = 48LL * 60 * 60 * 1000;

// One run of one item, until its effect ends. An item with no running effect
// (a still date, a still animation) stands for its pause, one second at
// least; a moving animation loops for its pause, and at least once through.
// When `playsMs` is given, it receives how long the run plays: more than the
// recording when the recording was cut at kLimitMs.
// A set `cancel` ends the recording at the next tick.
qint64 recordItem(const TheAnimationItem& item, const PreviewHome& home, const QDateTime& now, const FrameSink& sink,
                  qint64* playsMs = nullptr, const std::atomic_bool* cancel = nullptr);

// One pass of the program in preview mode: from the first item until the
// last one gives way, each item moving on when its effect ends or its pause
// has passed on the one-second pause timer.
qint64 recordProgram(const QVector<TheAnimationItem>& items, const PreviewHome& home, const QDateTime& now,
                     const FrameSink& sink, qint64* playsMs = nullptr, const std::atomic_bool* cancel = nullptr);

} // namespace PreviewRecorder
