#pragma once

#include "PreviewSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class AnimationLibrary;
class QLabel;
class SharedTexts;
struct TheAnimationItem;

// The LED view of the main window (Image11): the preview of the item the
// panel shows, driven by the timer the preview asks for, drawn whole once
// per tick. An animation whose picture is no picture of the cross plays in
// imgGif beside the dark cross, which also says when an animation's file
// cannot be played; otherwise imgGif is hidden. In preview mode the pause
// timer (tmrPreView) runs too, and the window is asked for the next item
// when an item's pause has passed or its effect has run once.
class LedPreview : public QObject
{
    Q_OBJECT
public:
    LedPreview(QLabel* image, QLabel* gif, const PreviewHome& home, const SharedTexts& texts,
               QObject* parent = nullptr);

    // Stops what runs and starts the preview of `item`.
    void showItem(const TheAnimationItem& item);
    void stop();
    // Enters or leaves preview mode; the window loads the first item.
    void setPreviewMode(bool on);
    bool previewMode() const { return m_session.mode().isActive(); }

    const SignPreview& preview() const { return m_session.preview(); }

Q_SIGNALS:
    // Preview mode moves on: the window shows the next item of the program.
    void nextItemWanted();

private:
    QTimer* timerOf(SignPreview::Timer timer);
    void tick();
    void pauseTick();
    void draw();

    QLabel* m_image;
    QLabel* m_gif;
    const SharedTexts& m_texts;
    PreviewSession m_session;
    QElapsedTimer m_clock;
    QTimer* m_showText;
    QTimer* m_timeDraw;
    QTimer* m_temperatureDraw;
    QTimer* m_animation;
    QTimer* m_preView;
};
