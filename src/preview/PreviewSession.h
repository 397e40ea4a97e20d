#pragma once

#include "PreviewHome.h"
#include "PreviewMode.h"
#include "SignPreview.h"

#include <QDateTime>
#include <QString>

struct TheAnimationItem;

// What the main window's preview timers do, without the timers: the item's
// preview with its own timer, and preview mode's one-second pause timer over
// the program. The editor drives it with real timers, the GIF export with a
// virtual clock, so both show the same frames.
class PreviewSession
{
public:
    explicit PreviewSession(PreviewHome home);

    SignPreview& preview() { return m_preview; }
    const SignPreview& preview() const { return m_preview; }
    const PreviewMode& mode() const { return m_mode; }

    // Stops what runs and starts the preview of `item`. False for an item of
    // no kind the preview knows. A text not rendered yet previews as an empty
    // window, an animation whose file is missing or broken as a dark face;
    // `error` names the file.
    bool load(const TheAnimationItem& item, const QDateTime& now, qint64 nowMs, QString* error = nullptr);
    void stop() { m_preview.stop(); }

    // One tick of the item's timer: true when preview mode moves on because
    // the item's run has ended.
    bool itemTick(qint64 nowMs);
    // One tick of the pause timer: true when preview mode moves on because the
    // item's pause has passed.
    bool pauseTick();

    void enterPreviewMode() { m_mode.enter(); }
    void leavePreviewMode() { m_mode.leave(); }

private:
    PreviewHome m_home;
    SignPreview m_preview;
    PreviewMode m_mode;
    int m_pauseCode = 0;
};
