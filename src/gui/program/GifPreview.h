#pragma once

#include <QObject>
#include <QString>

class AnimationLibrary;
class QLabel;
class QMovie;

// An animation playing in a 192 x 192 picture: the main window's preview of
// the current item and the library window's preview of the selected row.
class GifPreview : public QObject
{
    Q_OBJECT
public:
    explicit GifPreview(QLabel* image, QObject* parent = nullptr);

    // Loads the GIF, loops it at the speed of the speed code and starts it.
    // A file that cannot be read leaves the previous picture playing.
    bool PlayGif(const QString& pvPath, int pvSpeed, QString* error = nullptr);
    // The preview of an animation item after its kind or static flag
    // changed: its still or moving GIF at its speed. False for an item that
    // is no animation or has no file.
    bool statics(const AnimationLibrary& library, quint8 flag, int checkbbs, int speedCode);

    QMovie* movie() const { return m_movie; }
    QString fileName() const;

private:
    QLabel* m_image;
    QMovie* m_movie = nullptr;
};
