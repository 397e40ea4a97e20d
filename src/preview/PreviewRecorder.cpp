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

// Ends a recording at kLimitMs: the frames stop there, and the play goes on
// unseen only as far as the caller wants to know its length.
class Cut
{
public:
    Cut(const FrameSink& sink, qint64* playsMs, const std::atomic_bool* cancel)
        : m_sink(sink)
        , m_playsMs(playsMs)
        , m_cancel(cancel)
    {
    }

    bool cancelled() const { return m_cancel && m_cancel->load(); }

    void frame(const SignPreview& preview, qint64 atMs)
    {
        if (m_endMs < 0)
            m_sink(preview, atMs);
    }
    // Whether to stop at `atMs`, the recording's end being `endMs` if it is cut there.
    bool stop(qint64 atMs, qint64 endMs)
    {
        if (cancelled())
            return true;
        if (atMs < kLimitMs)
            return false;
        if (m_endMs < 0)
            m_endMs = endMs;
        return !m_playsMs || atMs >= kMeasureLimitMs;
    }
    // The recording's end, the play having ended at `endMs`.
    qint64 finish(qint64 endMs)
    {
        if (m_playsMs)
            *m_playsMs = endMs;
        return m_endMs < 0 ? endMs : m_endMs;
    }

private:
    const FrameSink& m_sink;
    qint64* m_playsMs;
    const std::atomic_bool* m_cancel;
    qint64 m_endMs = -1;
};

// An animation loops until `endMs`; no tick of it tells its end, so the
// length is known beforehand and nothing beyond the recording is played.
qint64 recordAnimation(SignPreview& preview, qint64 endMs, Cut& cut)
{
    const qint64 last = qMin(endMs, kLimitMs);
    for (qint64 at = preview.intervalMs(); at < last && !cut.cancelled(); at += qMax(1, preview.intervalMs())) {
        preview.tick(at);
        cut.frame(preview, at);
    }
    if (endMs > kLimitMs)
        cut.stop(kLimitMs, kLimitMs);
    return cut.finish(endMs);
}

qint64 recordItem(const TheAnimationItem& item, const PreviewHome& home, const QDateTime& now, const FrameSink& sink,
                  qint64* playsMs, const std::atomic_bool* cancel)
{
    Cut cut(sink, playsMs, cancel);
    PreviewSession session(home);
    session.load(item, now, 0);
    SignPreview& preview = session.preview();
    cut.frame(preview, 0);
    const qint64 pauseMs = qMax<qint64>(kShortestStandMs, 2000LL * item.stoptime);
    if (preview.activeTimer() == SignPreview::Timer::None)
        return cut.finish(pauseMs);
    if (preview.activeTimer() == SignPreview::Timer::Animation)
        return recordAnimation(preview, qMax(pauseMs, preview.animation().passMs()), cut);
    qint64 at = 0;
    for (;;) {
        const qint64 next = nextItemTick(preview, at);
        if (next == kNever) // the effect stopped its own timer: its picture stands
            return cut.finish(at + kShortestStandMs);
        at = next;
        const bool ended = preview.tick(at);
        cut.frame(preview, at);
        // The last frame stands for one tick, as the window shows it until the next.
        const qint64 end = at + qMax(1, preview.intervalMs());
        if (ended || cut.stop(at, end))
            return cut.finish(end);
    }
}

qint64 recordProgram(const QVector<TheAnimationItem>& items, const PreviewHome& home, const QDateTime& now,
                     const FrameSink& sink, qint64* playsMs, const std::atomic_bool* cancel)
{
    if (items.isEmpty()) {
        if (playsMs)
            *playsMs = 0;
        return 0;
    }
    Cut cut(sink, playsMs, cancel);
    PreviewSession session(home);
    session.enterPreviewMode();
    int position = 0;
    qint64 nextItem = kNever;
    auto load = [&](qint64 atMs) {
        session.load(items.at(position), now.addMSecs(atMs), atMs);
        cut.frame(session.preview(), atMs);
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
            cut.frame(session.preview(), at);
            nextItem = nextItemTick(session.preview(), at);
        } else {
            moveOn = session.pauseTick();
            nextPause += PreviewMode::kPauseTimerMs;
        }
        if (cut.stop(at, at))
            return cut.finish(at);
        if (!moveOn)
            continue;
        if (position + 1 >= items.size())
            return cut.finish(at);
        ++position;
        load(at);
    }
}

} // namespace PreviewRecorder
