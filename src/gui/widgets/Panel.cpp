/*
 * A styled frame that paints an optional caption, centred and word-wrapped in the window text
 * colour, over its contents area after the frame is drawn.
 */
#include "Panel.h"

#include <QPainter>

Panel::Panel(const QString& objectName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::StyledPanel);
}

void Panel::setCaption(const QString& caption)
{
    m_caption = caption;
    // Schedules a repaint so the new caption shows.
    update();
}

void Panel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}
