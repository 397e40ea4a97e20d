#include "LedPreview.h"

#include "LedImage.h"
#include "TheAnimationData.h"

#include <QDateTime>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>

Q_LOGGING_CATEGORY(lcPreview, "cross.preview")

namespace {

QTimer* newTimer(const char* name, QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

LedPreview::LedPreview(QLabel* image, QWidget* gif, QString homeDir, QObject* parent)
    : QObject(parent)
    , m_image(image)
    , m_gif(gif)
    , m_session(std::move(homeDir))
    , m_showText(newTimer("tmrShowText", this))
    , m_timeDraw(newTimer("tmrtimeDraw", this))
    , m_temperatureDraw(newTimer("tmrtemperatureDraw", this))
    , m_preView(newTimer("tmrPreView", this))
{
    m_clock.start();
    for (QTimer* timer : {m_showText, m_timeDraw, m_temperatureDraw})
        connect(timer, &QTimer::timeout, this, &LedPreview::tick);
    m_preView->setInterval(PreviewMode::kPauseTimerMs);
    connect(m_preView, &QTimer::timeout, this, &LedPreview::pauseTick);
}

QTimer* LedPreview::timerOf(SignPreview::Timer timer)
{
    switch (timer) {
    case SignPreview::Timer::TextScroll:
        return m_showText;
    case SignPreview::Timer::Clock:
        return m_timeDraw;
    case SignPreview::Timer::Temperature:
        return m_temperatureDraw;
    case SignPreview::Timer::None:
        break;
    }
    return nullptr;
}

void LedPreview::stop()
{
    for (QTimer* timer : {m_showText, m_timeDraw, m_temperatureDraw})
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
    const bool led = m_session.load(item, QDateTime::currentDateTime(), m_clock.elapsed(), &error);
    if (!error.isEmpty())
        qCDebug(lcPreview) << "previewed empty:" << error; // a text not rendered yet is no fault
    m_image->setVisible(led);
    m_gif->setVisible(!led);
    if (!led)
        return;
    draw();
    if (QTimer* timer = timerOf(preview().activeTimer()))
        timer->start(qMax(1, preview().intervalMs()));
}

void LedPreview::tick()
{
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
    if (m_session.pauseTick())
        Q_EMIT nextItemWanted();
}

void LedPreview::draw()
{
    m_image->setPixmap(QPixmap::fromImage(LedImage::draw(preview().view())));
}
