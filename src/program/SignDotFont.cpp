/*
 * Builds the three dot fonts once from text sheets and answers per-character dot queries. Each
 * Layout says how to cut a sheet into glyphs, scale them and place them in a cell. ofSize builds
 * all three fonts on its first call and picks one by size. glyph, covers and dot then read the
 * chosen font's cells.
 */
#include "SignDotFont.h"

namespace {

// The glyphs are drawn as sheets: one text line per dot row, "#" on and "."
// off, one blank between glyphs, in the order of kCharacters.
const char kCharacters[] = "/0123456789:";
// Twelve: the string's length without its terminating zero.
constexpr int kGlyphCount = sizeof(kCharacters) - 1;

// Small: 5 x 7. The colon's dots sit on the rows of the digits' middle bars.
const char* const kSheetSmall[] = {
    // /   0     1     2     3     4     5     6     7     8     9     :
    "....# .###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###. .....",
    "....# #...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...# ..#..",
    "...#. #..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...# .....",
    "..#.. #.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .#### .....",
    ".#... ##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....# .....",
    "#.... #...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#. ..#..",
    "#.... .###. .###. ##### .###. ...#. .###. .###. .#... .###. .##.. .....",
};

// Medium: 6 x 11, on the rows of the medium degree sign.
const char* const kSheetMedium[] = {
    // /    0      1      2      3      4      5      6      7      8      9      :
    ".....# .####. ...#.. .####. .####. ....#. ###### ..###. ###### .####. .####. ......",
    ".....# #....# ..##.. #....# #....# ...##. #..... .#.... .....# #....# #....# ......",
    "....#. #...## .#.#.. .....# .....# ..#.#. #..... #..... ....#. #....# #....# ..##..",
    "....#. #...## ...#.. .....# .....# .#..#. #..... #..... ....#. #....# #....# ..##..",
    "...#.. #..#.# ...#.. ....#. ..###. #...#. #####. #####. ...#.. .####. #....# ......",
    "...#.. #.#..# ...#.. ...#.. .....# ###### .....# #....# ...#.. #....# .##### ......",
    "..#... ##...# ...#.. ..#... .....# ....#. .....# #....# ..#... #....# .....# ......",
    "..#... ##...# ...#.. .#.... .....# ....#. .....# #....# ..#... #....# .....# ..##..",
    ".#.... #....# ...#.. #..... .....# ....#. .....# #....# ..#... #....# .....# ..##..",
    ".#.... #....# ...#.. #..... #....# ....#. #....# #....# ..#... #....# ....#. ......",
    "#..... .####. .##### ###### .####. ....#. .####. .####. ..#... .####. .###.. ......",
};

// Large: 6 x 8, each dot drawn as 2 x 2 so that strokes are two dots thick.
const char* const kSheetLarge[] = {
    // /    0      1      2      3      4      5      6      7      8      9      :
    ".....# .####. ...#.. .####. .####. ....#. ###### ..###. ###### .####. .####. ......",
    "....#. #...## ..##.. #....# .....# ...##. #..... .#.... .....# #....# #....# ..##..",
    "....#. #..#.# ...#.. .....# ..###. ..#.#. #####. #..... ....#. .####. #....# ..##..",
    "...#.. #.#..# ...#.. ...##. .....# .#..#. .....# #####. ...#.. #....# .##### ......",
    "..#... ##...# ...#.. ..#... .....# ###### .....# #....# ..#... #....# .....# ......",
    ".#.... #....# ...#.. .#.... .....# ....#. #....# #....# ..#... #....# ....#. ..##..",
    ".#.... #....# ...#.. #..... #....# ....#. #....# #....# ..#... #....# ...#.. ..##..",
    "#..... .####. .####. ###### .####. ....#. .####. .####. ..#... .####. .##... ......",
};

// How one sheet is cut, scaled and placed, with one row per character size.
struct Layout
{
    const char* const* sheet;
    int sheetRows;
    int glyphWidth; // in the sheet
    // 2 for the large font, whose sheet dots are drawn 2 x 2.
    int scale;
    int cellWidth;
    int cellHeight;
    int glyphColumn; // where the glyph's top left dot lands in the cell
    int glyphRow;
    // firstRow and shownRows are only stored in the font for callers; building the cells does not
    // use them.
    int firstRow; // picture row of the cell's first row
    int shownRows;
};

// Ordered small, medium, large to match the indices ofSize returns. The large font scales its 6 x
// 8 sheet to 12 x 16 and places it two columns in.
const Layout kLayouts[] = {
    {kSheetSmall, 7, 5, 1, 8, 8, 1, 0, 4, 8},
    {kSheetMedium, 11, 6, 1, 8, 16, 1, 1, 1, 15},
    {kSheetLarge, 8, 6, 2, 16, 16, 2, 0, 0, 16},
};

} // namespace

SignDotFont::SignDotFont(int cellWidth, int cellHeight, int firstRow, int shownRows)
    : m_cellWidth(cellWidth)
    , m_cellHeight(cellHeight)
    , m_firstRow(firstRow)
    , m_shownRows(shownRows)
{
}

const SignDotFont& SignDotFont::ofSize(ItemProperties::CharacterSize size)
{
    // Built once, on the first call, and shared by every later call.
    static const std::array<SignDotFont, 3> fonts = [] {
        auto make = [](const Layout& layout) {
            SignDotFont font(layout.cellWidth, layout.cellHeight, layout.firstRow, layout.shownRows);
            // The space gets a full-size cell, though no sheet draws it.
            font.m_glyphs[' ' - kFirstCharacter] = DotGrid(layout.cellWidth, layout.cellHeight);
            for (int i = 0; i < kGlyphCount; ++i) {
                QStringList rows;
                // Glyph i starts at column i * (glyphWidth + 1), the +1 skipping the blank between
                // glyphs: the medium '3' (i = 4) starts at column 28.
                for (int row = 0; row < layout.sheetRows; ++row)
                    rows.append(
                        QString::fromLatin1(layout.sheet[row] + i * (layout.glyphWidth + 1), layout.glyphWidth));
                DotGrid cell(layout.cellWidth, layout.cellHeight);
                // Placed at glyphColumn, glyphRow: the small '0' fills cell columns 1 to 5, rows 0
                // to 6.
                cell.paste(DotGrid::fromRows(rows, layout.scale), layout.glyphColumn, layout.glyphRow);
                // The slot is the character code less 32, so '/' (47) goes to slot 15.
                font.m_glyphs[kCharacters[i] - kFirstCharacter] = cell;
            }
            return font;
        };
        return std::array<SignDotFont, 3>{make(kLayouts[0]), make(kLayouts[1]), make(kLayouts[2])};
    }();
    // Small, and any value the switch does not name, fall through to the first font.
    switch (size) {
    case ItemProperties::CharacterSize::Medium:
        return fonts[1];
    case ItemProperties::CharacterSize::Large:
        return fonts[2];
    case ItemProperties::CharacterSize::Small:
        break;
    }
    return fonts[0];
}

bool SignDotFont::covers(QChar c) const
{
    return !glyph(c).isEmpty();
}

bool SignDotFont::dot(QChar c, int column, int row) const
{
    return glyph(c).dot(column, row);
}

const DotGrid& SignDotFont::glyph(QChar c) const
{
    static const DotGrid kNone;
    // Characters outside 32 to 126 all get this one default grid. Characters in range that no
    // sheet draws keep their default-built slot.
    if (c.unicode() < kFirstCharacter || c.unicode() > kLastCharacter)
        return kNone;
    return m_glyphs[c.unicode() - kFirstCharacter];
}
