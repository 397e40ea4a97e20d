#pragma once

#include <QtGlobal>

// The codes behind the property controls: effect list positions, speed and
// pause sliders, and the bits packed into one byte.
namespace ItemCodes {

// Position p of the effect list stores p + 1, except 16, which stores 18:
// the sign has no effect 17.
quint8 effectCodeOfPosition(int position);
int effectPositionOfCode(quint8 code);

// Slider positions 1 to 5.
quint8 speedCodeOfSlider(int position); // 7, 5, 3, 2, 1
int sliderOfSpeedCode(quint8 code);     // 0 for a code no slider gives
quint8 pauseCodeOfSlider(int position); // 1, 3, 5, 7, 9
int sliderOfPauseCode(quint8 code);

// `fontbold`: bold in the low bits (the invert option above them is the item's own).
qint32 withBold(qint32 fontbold, bool bold);
bool isBold(qint32 fontbold);

} // namespace ItemCodes
