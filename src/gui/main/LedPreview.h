#pragma once

#include "SignPreview.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QWidget;
struct TheAnimationItem;

// The LED view of the main window (Image11): the preview of the item the
// panel shows, driven by the timer the preview asks for, drawn whole once
// per tick. Animation items play their GIF in imgGif instead, the LED view
// hidden.
class LedPreview : public QObject
{
    Q_OBJECT
public:
    LedPreview(QLabel* image, QWidget* gif, QString homeDir, QObject* parent = nullptr);

    // Stops what runs and starts the preview of `item`.
    void showItem(const TheAnimationItem& item);
    void stop();

    const SignPreview& preview() const { return m_preview; }

private:
    QTimer* timerOf(SignPreview::Timer timer);
    void tick();
    void draw();

    QLabel* m_image;
    QWidget* m_gif;
    QString m_homeDir;
    SignPreview m_preview;
    QElapsedTimer m_clock;
    QTimer* m_showText;
    QTimer* m_timeDraw;
    QTimer* m_temperatureDraw;
};
