/*
 * Draws the splash window: a dark green-to-black background, a cross of LED dots whose brightness
 * pulses outward from its centre, and the product label to the cross's right. The constructor
 * fixes the size, centres the window on the primary screen's available area and starts a 60 ms
 * timer. Each tick advances m_phase and repaints, and paintEvent turns that phase into the wave.
 */
#include "TfrmStart.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QtMath>

namespace {
constexpr int kDot = 6; // size of one LED of the drawn cross
constexpr int kArm = 8; // LEDs across one arm of the cross
} // namespace

TfrmStart::TfrmStart(const QString& productLabel, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_label(productLabel)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmStart"));
    setFixedSize(618, 206);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The picture animates from the moment the window exists.
    connect(m_timer, &QTimer::timeout, this, [this] {
        // The phase cycles through 40 steps, and paintEvent maps them onto m_phase * π / 20, so
        // step 40 is a full 2π period; at 60 ms per step one wave takes 2.4 s.
        m_phase = (m_phase + 1) % 40;
        update();
    });
    m_timer->start(60);
}

void TfrmStart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(12, 24, 16));
    background.setColorAt(1, QColor(0, 0, 0));
    painter.fillRect(rect(), background);

    // A cross of LEDs whose brightness runs as a wave from the centre.
    const int cells = kArm * 3;
    // The grid is 24 by 24 cells of 6 pixels, 144 pixels square; in the 206-pixel-high window it
    // starts (206 − 144) / 2 = 31 pixels down, 40 pixels from the left.
    const QPoint origin(40, (height() - cells * kDot) / 2);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            // Only cells in the middle third of a column or row are drawn, which leaves the four
            // corner blocks empty and forms the cross.
            const bool inVertical = x >= kArm && x < 2 * kArm;
            const bool inHorizontal = y >= kArm && y < 2 * kArm;
            if (!inVertical && !inHorizontal)
                continue;
            const double distance = qSqrt(qPow(x - cells / 2.0, 2) + qPow(y - cells / 2.0, 2));
            // The cosine is mapped to 0..1, so the green channel below runs from 90 to 255;
            // subtracting the phase moves each crest outward over time. At phase 0 a cell at
            // distance 0 gets wave 1 and green 255.
            const double wave = 0.5 + 0.5 * qCos(distance / 2.0 - m_phase * M_PI / 20.0);
            painter.setBrush(QColor(0, int(90 + 165 * wave), 0));
            // Each dot is one pixel smaller than its cell, leaving a dark gap between neighbours.
            painter.drawEllipse(QRect(origin + QPoint(x * kDot, y * kDot), QSize(kDot - 1, kDot - 1)));
        }
    }

    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(170, 255, 170));
    // The text starts 30 pixels right of the grid, at 40 + 144 + 30 = 214, and is 618 − 40 − 144 −
    // 50 = 384 wide, so it ends 20 pixels before the window edge.
    const QRect textArea(origin.x() + cells * kDot + 30, 0, width() - origin.x() - cells * kDot - 50, height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_label);
}
