#pragma once

#include "DisplayBuffer.h"
#include "PreviewPicture.h"

class DotGrid;

#include <QString>
#include <QVector>

// The 48 x 48 dots of the sign face: the text window (rows 16 to 31), the two
// arms (columns 16 to 31 above and below it) and the four corners, which are
// not part of the sign. Each dot holds its green level: 0 unlit, 255 lit, in
// between while a fade runs. The invert flag swaps lit and unlit in the text
// window and the arms.
class LedView
{
public:
    static constexpr int kSize = 48;
    static constexpr int kWindowTop = 16;
    static constexpr int kWindowRows = 16;
    static constexpr int kLit = 255;

    LedView();

    // True for the dots of the four 16 x 16 corner squares.
    static bool isCorner(int column, int row);
    // The 16 x 16 cross emblem: a two-dot outline of a plus sign whose bars
    // lie on columns and rows 4 to 11 of the square.
    static bool emblemDot(int column, int row);

    bool invert() const { return m_invert; }
    // Takes effect with the next drawing.
    void setInvert(bool invert) { m_invert = invert; }
    bool crossOption() const { return m_crossOption; }
    void setCrossOption(bool on) { m_crossOption = on; }

    // Every dot unlit (the text window too, whatever the invert flag), then the arms.
    void clear();
    // The arms for the cross option, inverted with the invert flag.
    void drawArms();

    // Display column i shows picture column i - (48 - W) / 2; uncovered columns are unlit.
    void drawCentred(const PreviewPicture& picture);
    // Picture columns 0 to 47.
    void drawFromColumnZero(const PreviewPicture& picture);
    // An empty window: all unlit, or all lit with the invert flag.
    void drawEmpty();
    // Shown rows and columns of the buffer: a non-zero cell is lit.
    void drawBuffer(const DisplayBuffer& buffer);
    // The centred picture with its lit dots at green 255 - level.
    void drawFaded(const PreviewPicture& picture, int level);
    // The whole face from a 48 x 48 grid, arms and text window alike, as an
    // animation draws it: neither the invert flag nor the cross option applies.
    void drawFace(const DotGrid& dots);

    // Green level of a dot (0 to 255); corners read 0.
    int green(int column, int row) const;
    bool isLit(int column, int row) const { return green(column, row) == kLit; }

    // One line per row: ' ' corner, '#' lit, '.' unlit, '+' part lit (fade).
    QString toText() const;
    // The same for the 16 rows of the text window only.
    QString windowText() const;

private:
    void setWindowDot(int column, int row, bool on, int level = kLit);
    QString rowsText(int firstRow, int rowCount) const;

    QVector<quint8> m_green; // row-major, kSize * kSize
    bool m_invert = false;
    bool m_crossOption = false;
};
