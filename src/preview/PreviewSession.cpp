/*
 * Couples one item's SignPreview with PreviewMode: load restarts the preview and keeps the item's
 * pause code for pauseTick.
 */
#include "PreviewSession.h"

#include "ItemPreview.h"
#include "TheAnimationData.h"

PreviewSession::PreviewSession(PreviewHome home)
    : m_home(std::move(home))
{
}

bool PreviewSession::load(const TheAnimationItem& item, const QDateTime& now, qint64 nowMs, QString* error)
{
    m_preview.stop();
    m_pauseCode = item.stoptime;
    return ItemPreview::start(m_preview, item, m_home, now, nowMs, error);
}

bool PreviewSession::itemTick(qint64 nowMs)
{
    const bool ended = m_preview.tick(nowMs);
    // An ended run moves on only in preview mode; outside it this returns false.
    return ended && m_mode.isActive();
}

bool PreviewSession::pauseTick()
{
    return m_mode.pauseTick(m_pauseCode);
}
