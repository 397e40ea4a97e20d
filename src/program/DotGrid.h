#pragma once

#include <QStringList>
#include <QtGlobal>
#include <vector>

// A rectangle of dots, each on or off: the pictures of date, clock and
// temperature items (16 rows, as wide as their text) and the glyphs they are
// made of. The preview takes a picture as it is, before any inversion.
class DotGrid
{
public:
    static constexpr int kPictureRows = 16; // the height of the sign's text window

    DotGrid() = default;
    DotGrid(int width, int height); // all off; negative sizes count as 0

    // A grid from text lines, "#" on and anything else off, each dot drawn as
    // scale x scale dots; as wide as the longest line.
    static DotGrid fromRows(const QStringList& rows, int scale = 1);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }

    // Off outside the grid.
    bool dot(int column, int row) const
    {
        if (column < 0 || column >= m_width || row < 0 || row >= m_height)
            return false;
        return m_cells[std::size_t(row * m_width + column)] != 0;
    }
    // Outside the grid nothing changes.
    void setDot(int column, int row, bool on);
    // Copies the lit and unlit dots of `other` with its top left corner at
    // (column, row); what falls outside this grid is dropped.
    void paste(const DotGrid& other, int column, int row);

    // The grid seen through a window of `windowWidth` columns, centred: window
    // column i shows column i - (windowWidth - width()) / 2, the division
    // truncating towards zero; a wider grid shows its middle part.
    DotGrid centredIn(int windowWidth) const;

    // The rows as text, "#" on and "." off; the text form tests and logs use.
    QStringList rows() const;
    // The first and the last row with a lit dot; -1 for both when none is lit.
    int firstLitRow() const;
    int lastLitRow() const;

    bool operator==(const DotGrid& other) const;
    bool operator!=(const DotGrid& other) const { return !(*this == other); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<quint8> m_cells; // row by row
};
