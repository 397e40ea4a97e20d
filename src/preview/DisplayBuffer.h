#pragma once

#include "PreviewPicture.h"

#include <QVector>

// The text window's contents while an effect runs: 48 rows of 64 cells, of
// which rows 0 to 15 and columns 0 to 47 are shown; cells moved beyond them
// disappear. A margin of 16 columns left of column 0 keeps the cells of the
// diagonal modes that enter there and move right into view.
class DisplayBuffer
{
public:
    static constexpr int kRows = 48;
    static constexpr int kColumns = 64;
    static constexpr int kMargin = 16;
    static constexpr int kShownRows = 16;
    static constexpr int kShownColumns = 48;

    // How a step lays the picture out: `width` columns (P) from buffer column
    // `first` (c) on, `runLength` (R) the rows that enter in modes 2, 6 and 8.
    struct Layout
    {
        int width = 40;
        int first = 4;
        int runLength = 16;
        int bands = 5; // modes 11 and 12
    };

    DisplayBuffer();

    void clear();
    // Cells outside the buffer (and its margin) read as 0.
    quint8 cell(int row, int column) const;

    // One step of a step mode (0 to 9 and 11 to 14) at step counter s; `leaving`
    // is set once the picture has entered and held. Unknown modes do nothing.
    void step(int mode, int s, bool leaving, const PreviewPicture& picture, const Layout& layout);

    // The first picture column of the band of 8 that step s of band mode 11
    // (left to right) or 12 (right to left) fills or empties; the band shows
    // on the display from Layout::first on, so the held picture stands centred.
    static int bandColumn(int mode, int s, int bands);

private:
    void set(int row, int column, quint8 value);
    // Every cell takes the cell (row - dRow, column - dColumn) of the buffer
    // before the move, within the given destination columns only.
    void move(int dRow, int dColumn, int firstColumn, int lastColumn);
    void enterRow(int row, int pictureRow, int firstColumn, const PreviewPicture& picture, int width);
    void clearRow(int row, int firstColumn, int lastColumn);
    void copyCentred(int row, int firstColumn, int lastColumn, const PreviewPicture& picture, bool on);

    QVector<quint8> m_cells; // row-major, kRows * (kMargin + kColumns)
};
