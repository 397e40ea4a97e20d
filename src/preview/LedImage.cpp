/*
 * Paints the LED view into a 192 x 192 image, one 4-pixel cell per dot. For a wider canvas it
 * pastes that image at the top left of a black canvas, with an animation picture to its right.
 */
#include "LedImage.h"

#include "LedView.h"

#include <QPainter>

namespace LedImage {

QImage draw(const LedView& view)
{
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The corners are not part of the sign: white, dots included.
        QPainter painter(&image);
        // Each corner square is 16 dots, so 64 pixels on a side.
        const int corner = LedView::kWindowTop * kGrid;
        for (const int x : {0, kPixels - corner}) {
            for (const int y : {0, kPixels - corner})
                painter.fillRect(x, y, corner, corner, Qt::white);
        }
    }
    for (int row = 0; row < LedView::kSize; ++row) {
        for (int column = 0; column < LedView::kSize; ++column) {
            if (LedView::isCorner(column, row))
                continue;
            const QRgb colour = qRgb(0, view.green(column, row), 0);
            for (int y = row * kGrid; y < row * kGrid + kDot; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                // A dot fills pixels 1 to 3 of its cell across and 0 to 2 down, leaving the cell's
                // left column and bottom row black.
                for (int x = column * kGrid + 1; x <= column * kGrid + kDot; ++x)
                    line[x] = colour;
            }
        }
    }
    return image;
}

QSize canvasFor(QSize beside)
{
    if (beside.isEmpty())
        return {kPixels, kPixels};
    return {kPixels + kBesideGap + beside.width(), qMax(kPixels, beside.height())};
}

QImage draw(const LedView& view, const QImage& beside, QSize canvas)
{
    const QImage cross = draw(view);
    // When the canvas is the cross alone, the plain drawing is returned as it is.
    if (canvas == cross.size())
        return cross;
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(0, 0, cross);
    if (!beside.isNull())
        painter.drawImage(kPixels + kBesideGap, 0, beside);
    return image;
}

} // namespace LedImage
