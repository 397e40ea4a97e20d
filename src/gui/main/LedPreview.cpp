/*
 * Shows the preview of one program item on two labels: the LED picture and a picture beside it. A
 * PreviewSession holds the preview state. showItem loads an item into it and starts at most one of
 * four precise timers, the one the preview's active timer names. That timer calls tick, which
 * advances the session by the milliseconds of one shared clock and redraws. A fifth timer runs
 * only in preview mode and calls pauseTick. Either path emits nextItemWanted when the session says
 * the item is done.
 */
#include "LedPreview.h"

#include "LedImage.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"
#include "Translation.h"

#include <QDateTime>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>

Q_LOGGING_CATEGORY(lcPreview, "cross.preview")

namespace {

// PreciseTimer keeps the effect's millisecond intervals close. The parent makes Qt delete the
// timer with the preview, and the object name lets it be looked up by name.
QTimer* newTimer(const char* name, QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

LedPreview::LedPreview(QLabel* image, QLabel* gif, const PreviewHome& home, const SharedTexts& texts, QObject* parent)
    : QObject(parent)
    , m_image(image)
    , m_gif(gif)
    , m_texts(texts)
    , m_session(home)
    , m_showText(newTimer("tmrShowText", this))
    , m_timeDraw(newTimer("tmrtimeDraw", this))
    , m_temperatureDraw(newTimer("tmrtemperatureDraw", this))
    , m_animation(newTimer("tmrAnimation", this))
    , m_preView(newTimer("tmrPreView", this))
{
    // The elapsed times given to the session count from here, so the clock has to run before the
    // first load or tick.
    m_clock.start();
    // All four item timers share tick. Only one runs at a time, because showItem stops them all
    // before it starts the one the preview asks for.
    for (QTimer* timer : {m_showText, m_timeDraw, m_temperatureDraw, m_animation})
        connect(timer, &QTimer::timeout, this, &LedPreview::tick);
    // The pause timer has a fixed interval and is only started and stopped by setPreviewMode.
    m_preView->setInterval(PreviewMode::kPauseTimerMs);
    connect(m_preView, &QTimer::timeout, this, &LedPreview::pauseTick);
}

// Timer::None yields null, so callers start no timer and a static item is drawn once.
QTimer* LedPreview::timerOf(SignPreview::Timer timer)
{
    switch (timer) {
    case SignPreview::Timer::TextScroll:
        return m_showText;
    case SignPreview::Timer::Clock:
        return m_timeDraw;
    case SignPreview::Timer::Temperature:
        return m_temperatureDraw;
    case SignPreview::Timer::Animation:
        return m_animation;
    case SignPreview::Timer::None:
        break;
    }
    return nullptr;
}

// Leaves the pause timer running, so preview mode keeps counting across items.
void LedPreview::stop()
{
    for (QTimer* timer : {m_showText, m_timeDraw, m_temperatureDraw, m_animation})
        timer->stop();
    m_session.stop();
}

void LedPreview::setPreviewMode(bool on)
{
    if (on) {
        m_session.enterPreviewMode();
        m_preView->start();
    } else {
        m_session.leavePreviewMode();
        m_preView->stop();
    }
}

void LedPreview::showItem(const TheAnimationItem& item)
{
    // Loading another item stops the other timers first.
    stop();
    QString error;
    // The result says whether the LED view shows anything. The error text is filled independently,
    // so it can be set even when the result is true.
    const bool led = m_session.load(item, QDateTime::currentDateTime(), m_clock.elapsed(), &error);
    const bool animation = KindCode::kindOf(item.nameint) == TLedProgram::mbAnimination;
    if (!error.isEmpty()) {
        // A text not rendered yet is no fault; an animation that cannot play is told beside the cross.
        if (animation)
            qCWarning(lcPreview) << error;
        else
            qCDebug(lcPreview) << "previewed empty:" << error;
    }
    // A load that shows nothing hides both labels and starts no timer.
    m_image->setVisible(led);
    m_gif->setVisible(false);
    if (!led)
        return;
    // The not-played text appears only for an animation with an error and no clip. A later draw()
    // with a side picture replaces it.
    if (animation && !error.isEmpty() && preview().animation().clip().isEmpty()) {
        m_gif->setText(m_texts.text(QStringLiteral("AnimationNotPlayed")).arg(item.nameint));
        m_gif->setVisible(true);
    }
    draw();
    // qMax keeps a zero or negative interval from making a timer fire on every event-loop pass.
    // For example, intervalMs 0 runs at 1 ms.
    if (QTimer* timer = timerOf(preview().activeTimer()))
        timer->start(qMax(1, preview().intervalMs()));
}

void LedPreview::tick()
{
    // A true result means the item's effect has run once. The signal is held back until the final
    // frame is drawn.
    const bool moveOn = m_session.itemTick(m_clock.elapsed());
    draw();
    // The effect may ask for another pace as it goes from phase to phase.
    if (QTimer* timer = timerOf(preview().activeTimer()); timer && timer->interval() != preview().intervalMs())
        timer->setInterval(qMax(1, preview().intervalMs()));
    // Last: the next item replaces this one's preview.
    if (moveOn)
        Q_EMIT nextItemWanted();
}

void LedPreview::pauseTick()
{
    // True once the item's pause has passed.
    if (m_session.pauseTick())
        Q_EMIT nextItemWanted();
}

void LedPreview::draw()
{
    // The whole frame is redrawn from the view on every call.
    m_image->setPixmap(QPixmap::fromImage(LedImage::draw(preview().view())));
    const QImage beside = preview().beside();
    // A null side picture leaves the label as showItem left it: hidden, or showing the not-played
    // text.
    if (!beside.isNull()) {
        // The label has the LED view's size: a larger picture is shown smaller, whole.
        const QImage shown = beside.width() > m_gif->width() || beside.height() > m_gif->height()
                                 ? beside.scaled(m_gif->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : beside;
        // For example, a 200×100 picture in a 100×100 label is shown at 100×50.
        m_gif->setPixmap(QPixmap::fromImage(shown));
        m_gif->setVisible(true);
    }
}
