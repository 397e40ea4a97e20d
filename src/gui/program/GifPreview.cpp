/*
 * Shows GIF previews in a label through QMovie. PlayGif swaps in a new movie only after it decodes
 * its first frame, so a bad file leaves the old picture playing. statics looks up an animation
 * item's still or moving file in the library and hands it to PlayGif.
 */
#include "GifPreview.h"

#include "AnimationLibrary.h"
#include "TLedProgram.h"

#include <QLabel>
#include <QMovie>

GifPreview::GifPreview(QLabel* image, QObject* parent)
    : QObject(parent)
    , m_image(image)
{
}

bool GifPreview::PlayGif(const QString& pvPath, int pvSpeed, QString* error)
{
    // The movie's parent is this object, so it is destroyed with the preview even if it is never
    // replaced.
    auto* movie = new QMovie(pvPath, QByteArray("gif"), this);
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) {
        if (error)
            *error = QStringLiteral("Cannot play %1: %2").arg(pvPath, movie->lastErrorString());
        qCWarning(lcAnimation) << "cannot play" << pvPath << movie->lastErrorString();
        delete movie;
        return false;
    }
    // Our GIFs loop by themselves; one that plays only once is started again
    // (a still picture simply stays).
    connect(movie, &QMovie::finished, movie, [movie] {
        if (movie->frameCount() > 1)
            movie->start();
    });
    movie->setSpeed(AnimationLibrary::gifSpeed(pvSpeed));
    // The old movie is stopped and handed to deleteLater only after the label shows the new one,
    // so the label never holds a deleted movie.
    QMovie* previous = m_movie;
    m_movie = movie;
    m_image->setMovie(movie);
    movie->start();
    if (previous) {
        previous->stop();
        previous->deleteLater();
    }
    return true;
}

bool GifPreview::statics(const AnimationLibrary& library, quint8 flag, int checkbbs, int speedCode)
{
    if (KindCode::kindOf(flag) != TLedProgram::mbAnimination)
        return false;
    // The library position is the item's flag minus one. A checkbbs of 1 picks the Static file;
    // any other value picks Moving.
    const QString path =
        library.gifFileAt(flag - 1, checkbbs == 1 ? AnimationVariant::Static : AnimationVariant::Moving);
    return !path.isEmpty() && PlayGif(path, speedCode);
}

QString GifPreview::fileName() const
{
    return m_movie ? m_movie->fileName() : QString();
}
