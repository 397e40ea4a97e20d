#pragma once

#include <QImage>
#include <QSize>

class LedView;

// The picture of the LED view as the main window shows it (Image11): 192 x
// 192 pixels, each dot a 3 x 3 square on a 4-pixel grid, lime when lit (a
// darker green while fading), black when not, the four corners white. A
// whole frame is drawn at once and shown once per tick.
namespace LedImage {

constexpr int kPixels = 192;
constexpr int kGrid = 4;
constexpr int kDot = 3;

QImage draw(const LedView& view);

// Room for a picture shown beside the cross, right of it after a gap: the
// size of the whole, the cross alone for an empty size.
constexpr int kBesideGap = 8;
QSize canvasFor(QSize beside);
// The LED view at the top left of a black canvas, `beside` right of it.
QImage draw(const LedView& view, const QImage& beside, QSize canvas);

} // namespace LedImage
