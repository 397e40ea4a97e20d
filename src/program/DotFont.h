#pragma once

#include <QChar>
#include <QString>
#include <array>

// The dot font of text2 items: "A" to "Z", "a" to "z", "0" to "9" and the
// space, in three glyph sets. The space and every other character draw nothing.
class DotFont
{
public:
    enum class GlyphSet {
        Dots5x7,   // 5 x 7 letters
        First8x8,  // the 5 x 7 letters one dot in from the left and one row down (XC1)
        Second8x8, // bold letters 7 dots wide with real descenders (XC3, XC4)
    };

    static const DotFont& glyphSet(GlyphSet set);

    // The 63 characters the font covers; a text2 line takes no others.
    static bool covers(QChar c);

    int cellWidth() const { return m_width; }
    int cellHeight() const { return m_height; }
    // Whether the dot at (column, row) of the character's cell is on; off
    // outside the cell and for characters without a glyph.
    bool dot(QChar c, int column, int row) const
    {
        if (c.unicode() >= 128 || column < 0 || column >= m_width || row < 0 || row >= m_height)
            return false;
        return (m_glyphs[c.unicode()][row] >> (7 - column)) & 1;
    }
    // The glyph as text, one line per row, "#" on and "." off.
    QString picture(QChar c) const;

private:
    using Glyph = std::array<quint8, 8>; // one byte per row, the leftmost column in bit 7

    DotFont(int width, int height);
    static DotFont fromSheet(const char* const* sheet, int width, int height, int cellWidth);

    int m_width;
    int m_height;
    std::array<Glyph, 128> m_glyphs{};
};
