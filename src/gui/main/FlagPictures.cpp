/*
 * Draws the six 24 by 16 flag pixmaps in code. Five are built from equal or weighted stripes and
 * one from crossing lines and bars. all returns them in one fixed order.
 */
#include "FlagPictures.h"

#include <QPainter>

namespace FlagPictures {

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// Each colour gets a band proportional to its weight, with weight 1 when none is given. Edges are
// computed from running totals, so rounding never leaves a gap. For example, horizontal weights 1,
// 2, 1 give a total of 4 over 16 rows: bands 0–4, 4–12 and 12–16. Three equal vertical stripes
// over 24 columns give 0–8, 8–16 and 16–24.
QPixmap stripes(const QList<QColor>& colours, Qt::Orientation orientation, const QList<int>& weights = {})
{
    QPixmap pixmap(kWidth, kHeight);
    QPainter painter(&pixmap);
    int total = 0;
    for (int i = 0; i < colours.size(); ++i)
        total += weights.value(i, 1);
    int at = 0;
    const int length = orientation == Qt::Vertical ? kWidth : kHeight;
    for (int i = 0; i < colours.size(); ++i) {
        const int next = at + weights.value(i, 1);
        const int from = at * length / total;
        const int to = next * length / total;
        const QRect band = orientation == Qt::Vertical ? QRect(from, 0, to - from, kHeight)
                                                       : QRect(0, from, kWidth, to - from);
        painter.fillRect(band, colours.at(i));
        at = next;
    }
    return pixmap;
}

QPixmap unionFlag()
{
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(QColor(0x01, 0x21, 0x69));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Wide white diagonals are drawn first and thinner coloured ones over them, so a white border
    // shows on each side.
    painter.setPen(QPen(Qt::white, 4));
    painter.drawLine(0, 0, kWidth, kHeight);
    painter.drawLine(0, kHeight, kWidth, 0);
    painter.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 1.5));
    painter.drawLine(0, 0, kWidth, kHeight);
    painter.drawLine(0, kHeight, kWidth, 0);
    // Antialiasing is turned off so the upright bars have sharp edges. The 6-wide white bars span
    // columns 9–15 and rows 5–11, and the 4-wide coloured bars inside them span columns 10–14 and
    // rows 6–10.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(kWidth / 2 - 3, 0, 6, kHeight), Qt::white);
    painter.fillRect(QRect(0, kHeight / 2 - 3, kWidth, 6), Qt::white);
    painter.fillRect(QRect(kWidth / 2 - 2, 0, 4, kHeight), QColor(0xC8, 0x10, 0x2E));
    painter.fillRect(QRect(0, kHeight / 2 - 2, kWidth, 4), QColor(0xC8, 0x10, 0x2E));
    return pixmap;
}

} // namespace

QList<QPixmap> all()
{
    const QColor red(0xCE, 0x11, 0x26);
    return {
        stripes({QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}, Qt::Vertical),
        unionFlag(),
        stripes({QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00), QColor(0xAA, 0x15, 0x1B)}, Qt::Horizontal,
                {1, 2, 1}),
        stripes({QColor(0x00, 0x92, 0x46), Qt::white, red}, Qt::Vertical),
        stripes({Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, Qt::Horizontal),
        stripes({QColor(0xAE, 0x1C, 0x28), Qt::white, QColor(0x21, 0x46, 0x8B)}, Qt::Horizontal),
    };
}

} // namespace FlagPictures
