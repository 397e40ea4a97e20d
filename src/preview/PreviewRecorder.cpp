#include "PreviewRecorder.h"

#include "PreviewSession.h"
#include "TheAnimationData.h"

#include <limits>

namespace PreviewRecorder {

namespace {

constexpr qint64 kNever = std::numeric_limits<qint64>::max();
constexpr qint64 kShortestStandMs = 1000;

// When the item's timer fires next after `atMs`, as a restarted QTimer would.
qint64 nextItemTick(const SignPreview& preview, qint64 atMs)
{
    if (preview.activeTimer() == SignPreview::Timer::None)
        return kNever;
    return atMs + qMax(1, preview.intervalMs());
}

} // namespace

qint64 recordItem(const TheAnimationItem& item, const QString& homeDir, const QDateTime& now, const FrameSink& sink)
{
    PreviewSession session(homeDir);
    session.load(item, now, 0);
    SignPreview& preview = session.preview();
    sink(preview.view(), 0);
    if (preview.activeTimer() == SignPreview::Timer::None)
        return qMax<qint64>(kShortestStandMs, 2000LL * item.stoptime);
    qint64 at = 0;
    for (;;) {
        const qint64 next = nextItemTick(preview, at);
        if (next == kNever) // the effect stopped its own timer: its picture stands
            return at + kShortestStandMs;
        at = next;
        const bool ended = preview.tick(at);
        sink(preview.view(), at);
        // The last frame stands for one tick, as the window shows it until the next.
        if (ended || at >= kLimitMs)
            return at + qMax(1, preview.intervalMs());
    }
}

qint64 recordProgram(const QVector<TheAnimationItem>& items, const QString& homeDir, const QDateTime& now,
                     const FrameSink& sink)
{
    if (items.isEmpty())
        return 0;
    PreviewSession session(homeDir);
    session.enterPreviewMode();
    int position = 0;
    qint64 nextItem = kNever;
    auto load = [&](qint64 atMs) {
        session.load(items.at(position), now.addMSecs(atMs), atMs);
        sink(session.preview().view(), atMs);
        nextItem = nextItemTick(session.preview(), atMs);
    };
    load(0);
    qint64 nextPause = PreviewMode::kPauseTimerMs;
    for (;;) {
        // Both timers may fire at once; the item's goes first.
        const bool itemFirst = nextItem <= nextPause;
        const qint64 at = itemFirst ? nextItem : nextPause;
        bool moveOn = false;
        if (itemFirst) {
            moveOn = session.itemTick(at);
            sink(session.preview().view(), at);
            nextItem = nextItemTick(session.preview(), at);
        } else {
            moveOn = session.pauseTick();
            nextPause += PreviewMode::kPauseTimerMs;
        }
        if (at >= kLimitMs)
            return at;
        if (!moveOn)
            continue;
        if (position + 1 >= items.size())
            return at;
        ++position;
        load(at);
    }
}

} // namespace PreviewRecorder
