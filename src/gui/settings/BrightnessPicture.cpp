/*
 * Paints a brightness icon: a lamp with rays whose count, length, thickness and colour strength
 * grow with the index. A selected icon gets an orange rounded frame behind it, and an index of
 * zero or below gets an "A" on the lamp.
 */
#include "BrightnessPicture.h"

#include <QPainter>
#include <QtMath>

QPixmap BrightnessPicture::draw(int index, bool selected)
{
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    if (selected) {
        painter.setPen(QPen(QColor(0xFF, 0x8C, 0x00), 4));
        painter.setBrush(QColor(0xFF, 0xF3, 0xD6));
        painter.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 8, 8);
    }

    // Stronger settings: more rays, longer rays, a brighter lamp.
    const int strength = index <= 0 ? 2 : index;
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    const qreal lamp = 10;
    const int rays = 4 + 4 * strength;
    const qreal reach = lamp + 5 + 4 * strength;
    const QColor light = QColor::fromHsv(45, 90 + 55 * strength, 255);
    painter.setPen(QPen(light.darker(115), 1.5 + strength * 0.7, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < rays; ++i) {
        const qreal angle = 2 * M_PI * i / rays;
        const QPointF direction(qCos(angle), qSin(angle));
        // Each ray starts 3 px outside the lamp's edge, leaving a gap around the disc.
        painter.drawLine(centre + direction * (lamp + 3), centre + direction * reach);
    }
    painter.setPen(QPen(light.darker(140), 1.5));
    painter.setBrush(light);
    painter.drawEllipse(centre, lamp, lamp);

    if (index <= 0) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(centre.x() - lamp, centre.y() - lamp, 2 * lamp, 2 * lamp), Qt::AlignCenter,
                         QStringLiteral("A"));
    }
    return picture;
}
