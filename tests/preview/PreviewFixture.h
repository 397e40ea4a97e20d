#pragma once

#include "LedView.h"
#include "PreviewPicture.h"

#include <QString>

#include <functional>

// Pictures and expected frames shared by the preview tests.
namespace PreviewFixture {

// A picture whose border rows and columns are lit, so a frame that repeats
// an edge while the picture leaves shows extra dots; the inside is an
// irregular pattern so that a shifted or mirrored frame differs.
inline PreviewPicture framedPicture(int width)
{
    PreviewPicture picture(width);
    for (int r = 0; r < PreviewPicture::kRows; ++r)
        for (int c = 0; c < width; ++c)
            picture.setCell(r, c, r == 0 || r == 15 || c == 0 || c == width - 1 || (r * 7 + c * 3) % 5 == 0);
    return picture;
}

// The text window as LedView::windowText() writes it, dot (column, row) lit
// when `lit` says so.
inline QString windowText(const std::function<bool(int, int)>& lit)
{
    QString text;
    for (int r = 0; r < LedView::kWindowRows; ++r) {
        for (int c = 0; c < LedView::kSize; ++c)
            text += lit(c, r) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

inline QString centredText(const PreviewPicture& picture)
{
    LedView view;
    view.drawCentred(picture);
    return view.windowText();
}

// Sum of the green levels of the text window: a picture that leaves cleanly
// never gains light.
inline int windowLight(const LedView& view)
{
    int sum = 0;
    for (int r = 0; r < LedView::kWindowRows; ++r)
        for (int c = 0; c < LedView::kSize; ++c)
            sum += view.green(c, LedView::kWindowTop + r);
    return sum;
}

} // namespace PreviewFixture
