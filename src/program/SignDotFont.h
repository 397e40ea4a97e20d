#pragma once

#include "DotGrid.h"
#include "ItemProperties.h"

#include <QChar>
#include <array>

// The three dot fonts of the date, clock and temperature pictures, one per
// character size. A glyph is a cell of dots; the cell's rows land on the
// picture rows from firstRow() on, and only shownRows() of them are seen.
//
// | size   | cell    | picture rows | glyph drawn               |
// | small  | 8 x 8   | 4 to 11      | 5 x 7, cell rows 0 to 6   |
// | medium | 8 x 16  | 1 to 15      | 6 x 11, cell rows 1 to 11 |
// | large  | 16 x 16 | 0 to 15      | 12 x 16, dots 2 x 2       |
//
// The fonts hold what the pictures draw: "/", "0" to "9", ":" and the
// space; any other character is a blank cell. Kept apart from DotFont, the
// letters of text2 items, whose cells and rows follow other rules.
class SignDotFont
{
public:
    static const SignDotFont& ofSize(ItemProperties::CharacterSize size);

    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    int firstRow() const { return m_firstRow; }
    int shownRows() const { return m_shownRows; }

    bool covers(QChar c) const;
    // Whether the dot at (column, row) of the character's cell is on; off
    // outside the cell and for characters the font does not cover.
    bool dot(QChar c, int column, int row) const;
    // The character's cell; empty for a character the font does not cover.
    const DotGrid& glyph(QChar c) const;

private:
    static constexpr int kFirstCharacter = 32;
    static constexpr int kLastCharacter = 126;

    SignDotFont(int cellWidth, int cellHeight, int firstRow, int shownRows);

    int m_cellWidth;
    int m_cellHeight;
    int m_firstRow;
    int m_shownRows;
    std::array<DotGrid, kLastCharacter - kFirstCharacter + 1> m_glyphs;
};
