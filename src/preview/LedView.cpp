/*
 * Keeps one green level per face dot in a row-major 48 x 48 vector. Text-window drawings go
 * through setWindowDot, which applies the invert flag, while drawFace writes every dot directly.
 * The arms come from the emblem only in clear and drawArms. The text dumps read levels back
 * through green(), so corners print blank.
 */
#include "LedView.h"

#include "DotGrid.h"

#include <algorithm>

namespace {
constexpr int kArm = 16;

bool inPlus(int column, int row)
{
    // Positions outside the 16 x 16 square count as off the plus, so the bar ends at the square's
    // edge also get outline dots.
    if (column < 0 || column >= kArm || row < 0 || row >= kArm)
        return false;
    return (column >= 4 && column <= 11) || (row >= 4 && row <= 11);
}
} // namespace

LedView::LedView()
    : m_green(kSize * kSize, 0)
{
}

bool LedView::isCorner(int column, int row)
{
    // For example, (10, 40) is a corner because its column is below 16 and its row 32 or more,
    // while (20, 5) is an arm dot.
    const bool sideColumn = column < kArm || column >= 2 * kArm;
    const bool sideRow = row < kArm || row >= 2 * kArm;
    return sideColumn && sideRow;
}

bool LedView::emblemDot(int column, int row)
{
    if (!inPlus(column, row))
        return false;
    // A dot of the plus lies on its two-dot outline when a dot within two
    // steps lies outside it.
    for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr)
            if (!inPlus(column + dc, row + dr))
                return true;
    return false;
}

void LedView::clear()
{
    std::fill(m_green.begin(), m_green.end(), quint8(0));
    drawArms();
}

void LedView::drawArms()
{
    for (int r = 0; r < kArm; ++r) {
        for (int c = 0; c < kArm; ++c) {
            // With invert set the emblem dots go dark and the rest of the arm lights; without the
            // cross option an arm is all unlit, or all lit when inverted.
            const bool on = (m_crossOption && emblemDot(c, r)) != m_invert;
            // The top arm sits on rows 0 to 15 and the bottom arm on rows 32 to 47, both on
            // columns 16 to 31.
            m_green[r * kSize + kArm + c] = on ? kLit : 0;
            m_green[(r + 2 * kArm) * kSize + kArm + c] = on ? kLit : 0;
        }
    }
}

void LedView::setWindowDot(int column, int row, bool on, int level)
{
    m_green[(kWindowTop + row) * kSize + column] = (on != m_invert) ? quint8(level) : 0;
}

void LedView::drawCentred(const PreviewPicture& picture)
{
    // A 40-dot picture gets offset 4, so display column 4 shows picture column 0; a picture wider
    // than 48 gives a negative offset.
    const int offset = (kSize - picture.width()) / 2;
    for (int r = 0; r < kWindowRows; ++r)
        for (int c = 0; c < kSize; ++c)
            setWindowDot(c, r, picture.cell(r, c - offset));
}

void LedView::drawFromColumnZero(const PreviewPicture& picture)
{
    for (int r = 0; r < kWindowRows; ++r)
        for (int c = 0; c < kSize; ++c)
            setWindowDot(c, r, picture.cell(r, c));
}

void LedView::drawEmpty()
{
    for (int r = 0; r < kWindowRows; ++r)
        for (int c = 0; c < kSize; ++c)
            setWindowDot(c, r, false);
}

void LedView::drawBuffer(const DisplayBuffer& buffer)
{
    for (int r = 0; r < kWindowRows; ++r)
        for (int c = 0; c < kSize; ++c)
            setWindowDot(c, r, buffer.cell(r, c) != 0);
}

void LedView::drawFaded(const PreviewPicture& picture, int level)
{
    const int offset = (kSize - picture.width()) / 2;
    // The level counts down from lit: level 0 draws full green and 255 draws none, with values
    // outside 0 to 255 clamped first.
    const int green = kLit - std::clamp(level, 0, kLit);
    for (int r = 0; r < kWindowRows; ++r)
        for (int c = 0; c < kSize; ++c)
            setWindowDot(c, r, picture.cell(r, c - offset), green);
}

void LedView::drawFace(const DotGrid& dots)
{
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            m_green[r * kSize + c] = !isCorner(c, r) && dots.dot(c, r) ? kLit : 0;
}

int LedView::green(int column, int row) const
{
    if (column < 0 || column >= kSize || row < 0 || row >= kSize || isCorner(column, row))
        return 0;
    return m_green[row * kSize + column];
}

QString LedView::rowsText(int firstRow, int rowCount) const
{
    QString text;
    for (int r = firstRow; r < firstRow + rowCount; ++r) {
        for (int c = 0; c < kSize; ++c) {
            const int g = green(c, r);
            text += isCorner(c, r) ? QLatin1Char(' ')
                    : g == kLit    ? QLatin1Char('#')
                    : g == 0       ? QLatin1Char('.')
                                   : QLatin1Char('+');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString LedView::toText() const
{
    return rowsText(0, kSize);
}

QString LedView::windowText() const
{
    return rowsText(kWindowTop, kWindowRows);
}
