#pragma once

#include <QPixmap>

// The pictures of the brightness buttons: a lamp radiating at the
// strength of the setting (automatic draws an "A" in the lamp), framed in
// the highlight colour when the setting is the chosen one.
class BrightnessPicture
{
public:
    static constexpr int kSize = 64;

    // index 0 automatic, 1 to 3 the manual levels
    static QPixmap draw(int index, bool selected);
};
