/*
 * Builds the degree-Celsius glyphs once, on the first call, as a function-local static array, and
 * hands out references to them by character size. Each glyph is a grid of full picture height with
 * its drawing pasted at a fixed first row. Callers can therefore put it beside the digits without
 * shifting it vertically.
 */
#include "DegreeCelsiusGlyph.h"

#include <array>

namespace {

// Makes a grid of the given width and of full picture height, all off, and pastes the drawing so
// its top line lands on firstRow; paste drops any dots past the width or height.
DotGrid placed(int width, int firstRow, const QStringList& rows, int scale = 1)
{
    DotGrid glyph(width, DotGrid::kPictureRows);
    glyph.paste(DotGrid::fromRows(rows, scale), 0, firstRow);
    return glyph;
}

} // namespace

const DotGrid& DegreeCelsiusGlyph::ofSize(ItemProperties::CharacterSize size)
{
    static const std::array<DotGrid, 3> glyphs = {
        // Rows 3 to 10: the "C" on the small digits' rows 4 to 10.
        placed(16, 3,
               {
                   ".###............",
                   ".#.#...###......",
                   ".###..#...#.....",
                   "......#.........",
                   "......#.........",
                   "......#.........",
                   "......#...#.....",
                   ".......###......",
               }),
        // Rows 2 to 12, as the medium digits.
        placed(16, 2,
               {
                   ".##.....####....",
                   "#..#...#....#...",
                   "#..#...#........",
                   ".##....#........",
                   ".......#........",
                   ".......#........",
                   ".......#........",
                   ".......#........",
                   ".......#........",
                   ".......#....#...",
                   "........####....",
               }),
        // Rows 0 to 15, drawn with 2 x 2 dots as the large digits.
        placed(24, 0,
               {
                   ".###..####..",
                   ".#.#.#....#.",
                   ".###.#......",
                   ".....#......",
                   ".....#......",
                   ".....#......",
                   ".....#....#.",
                   "......####..",
               },
               2),
    };
    const int index = int(size);
    // A size value outside 0 to 2 falls back to index 0, the first glyph, instead of reading past
    // the array.
    return glyphs[std::size_t(index >= 0 && index < 3 ? index : 0)];
}
