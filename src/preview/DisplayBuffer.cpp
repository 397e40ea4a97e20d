#include "DisplayBuffer.h"

#include <algorithm>

namespace {
constexpr int kStride = DisplayBuffer::kMargin + DisplayBuffer::kColumns;
constexpr int kLastColumn = DisplayBuffer::kColumns - 1;
constexpr int kBottomRow = DisplayBuffer::kShownRows - 1;

// Display column of picture column 0 when the picture stands centred.
int centredOffset(int width)
{
    return (DisplayBuffer::kShownColumns - width) / 2;
}
} // namespace

DisplayBuffer::DisplayBuffer()
    : m_cells(kRows * kStride, 0)
{
}

void DisplayBuffer::clear()
{
    std::fill(m_cells.begin(), m_cells.end(), quint8(0));
}

quint8 DisplayBuffer::cell(int row, int column) const
{
    if (row < 0 || row >= kRows || column < -kMargin || column > kLastColumn)
        return 0;
    return m_cells[row * kStride + column + kMargin];
}

void DisplayBuffer::set(int row, int column, quint8 value)
{
    if (row < 0 || row >= kRows || column < -kMargin || column > kLastColumn)
        return;
    m_cells[row * kStride + column + kMargin] = value;
}

void DisplayBuffer::move(int dRow, int dColumn, int firstColumn, int lastColumn)
{
    const DisplayBuffer before = *this;
    for (int r = 0; r < kRows; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            set(r, c, before.cell(r - dRow, c - dColumn));
}

void DisplayBuffer::enterRow(int row, int pictureRow, int firstColumn, const PreviewPicture& picture, int width)
{
    for (int j = 0; j < width; ++j)
        set(row, firstColumn + j, picture.cell(pictureRow, j) ? 1 : 0);
}

void DisplayBuffer::clearRow(int row, int firstColumn, int lastColumn)
{
    for (int c = firstColumn; c <= lastColumn; ++c)
        set(row, c, 0);
}

void DisplayBuffer::copyCentred(int row, int firstColumn, int lastColumn, const PreviewPicture& picture, bool on)
{
    const int offset = centredOffset(picture.width());
    for (int c = firstColumn; c <= lastColumn; ++c)
        set(row, c, on && picture.cell(row, c - offset) ? 1 : 0);
}

int DisplayBuffer::bandColumn(int mode, int s, int bands)
{
    const int band = (s % (bands * 16)) / 16;
    return 8 * (mode == 11 ? band : bands - 1 - band);
}

void DisplayBuffer::step(int mode, int s, bool leaving, const PreviewPicture& picture, const Layout& layout)
{
    const int p = layout.width;
    const int c = layout.first;
    const int r = layout.runLength;
    switch (mode) {
    case 0: // two columns left; the edge columns 46 and 47 stay unlit
        move(0, -2, -kMargin, kLastColumn);
        for (int row = 0; row < kShownRows; ++row) {
            set(row, 44, leaving ? 0 : picture.cell(row, s));
            set(row, 45, leaving ? 0 : picture.cell(row, s + 1));
            set(row, 46, 0);
            set(row, 47, 0);
        }
        break;
    case 1: // two columns right; a leaving picture takes unlit columns at the edge
        move(0, 2, -kMargin, kLastColumn);
        for (int row = 0; row < kShownRows; ++row) {
            set(row, 0, leaving ? 0 : picture.cell(row, picture.width() - s - 2));
            set(row, 1, leaving ? 0 : picture.cell(row, picture.width() - s - 1));
        }
        break;
    case 2: // one row down; a leaving picture takes an unlit top row
        move(1, 0, -kMargin, kLastColumn);
        clearRow(0, -kMargin, kLastColumn);
        if (!leaving)
            enterRow(0, r - s - 1, c, picture, p);
        break;
    case 3: // one row up; a leaving picture takes an unlit bottom row
        move(-1, 0, -kMargin, kLastColumn);
        clearRow(kBottomRow, -kMargin, kLastColumn);
        if (!leaving)
            enterRow(kBottomRow, s, c, picture, p);
        break;
    case 4: // the halves close in on the middle and vanish there
        move(0, 1, 0, 23);
        move(0, -1, 24, 47);
        for (int row = 0; row < kRows; ++row) {
            set(row, 0, 0);
            set(row, 47, 0);
        }
        if (!leaving && s < p / 2) {
            for (int row = 0; row < kShownRows; ++row) {
                set(row, 0, picture.cell(row, p / 2 - 1 - s));
                set(row, 47, picture.cell(row, p / 2 + s));
            }
        }
        break;
    case 5: // the picture opens from the middle, then leaves at the edges
        if (leaving) {
            move(0, -1, 0, 23);
            move(0, 1, 24, 47);
            for (int row = 0; row < kRows; ++row) {
                set(row, 23, 0);
                set(row, 24, 0);
            }
        } else {
            move(0, -1, 4, 22);
            move(0, 1, 25, 43);
            if (s < p / 2) {
                for (int row = 0; row < kShownRows; ++row) {
                    set(row, 23, picture.cell(row, s));
                    set(row, 24, picture.cell(row, p - 1 - s));
                }
            }
        }
        break;
    case 6: // in down and left from the top, out up and right
        move(leaving ? -1 : 1, leaving ? 1 : -1, -kMargin, kLastColumn);
        if (!leaving)
            enterRow(0, r - s - 1, c + 15 - s, picture, p);
        break;
    case 7: // in up and left from the bottom, out down and right
        move(leaving ? 1 : -1, leaving ? 1 : -1, -kMargin, kLastColumn);
        if (!leaving)
            enterRow(kBottomRow, s, c + 15 - s, picture, p);
        break;
    case 8: // the mirror of mode 6: in down and right, out up and left, held centred
        move(leaving ? -1 : 1, leaving ? -1 : 1, -kMargin, kLastColumn);
        if (!leaving)
            enterRow(0, r - s - 1, c - 15 + s, picture, p);
        break;
    case 9: // the mirror of mode 7: in up and right, out down and left, held centred
        move(leaving ? 1 : -1, leaving ? -1 : 1, -kMargin, kLastColumn);
        if (!leaving)
            enterRow(kBottomRow, s, c - 15 + s, picture, p);
        break;
    case 11:   // bands of 8 columns, left to right, each filled then emptied row by row from the top
    case 12: { // the same, right to left
        const int x = bandColumn(mode, s, layout.bands);
        copyCentred(s % 16, c + x, c + x + 7, picture, !leaving);
        break;
    }
    case 13: { // rows open from the middle outwards, then close from the edges inwards
        const int k = s % 8;
        if (leaving) {
            clearRow(k, 0, kShownColumns - 1);
            clearRow(kBottomRow - k, 0, kShownColumns - 1);
        } else {
            copyCentred(7 - k, 0, kShownColumns - 1, picture, true);
            copyCentred(8 + k, 0, kShownColumns - 1, picture, true);
        }
        break;
    }
    case 14: { // a wipe of R columns from the left in, then the same wipe out
        const int first = centredOffset(r);
        const int column = first + (leaving ? s - r : s);
        if (column < first || column >= first + r)
            break;
        for (int row = 0; row < kShownRows; ++row)
            copyCentred(row, column, column, picture, !leaving);
        break;
    }
    default:
        break;
    }
}
