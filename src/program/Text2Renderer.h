#pragma once

#include "DotFont.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Text2 items: two lines of up to 8 characters drawn with the dot font on a
// grid of one page (72 x 24 for the XC families, 48 x 16 for the others).
class Text2Renderer
{
public:
    struct Layout
    {
        int gridWidth = 48;
        int gridHeight = 16;
        int glyphWidth = 5; // columns taken from each glyph
        int gap = 1;        // blank columns after each glyph
        int margin = 0;     // blank columns left of the first glyph
        int line1Top = 0;   // rows of each line, inclusive
        int line1Bottom = 6;
        int line2Top = 8;
        int line2Bottom = 14;
        DotFont::GlyphSet glyphSet = DotFont::GlyphSet::Dots5x7;
    };

    static constexpr int kLineField = 8;

    static Layout layoutFor(const QString& family);

    // Characters the line fields take: the font's 63, Backspace, Enter and DEL.
    static bool acceptsTyped(QChar c);
    // The text the item keeps: with three or more lines its last line is deleted.
    static QString keptText(const QString& text);
    // The lines of a text; a line break at the very end starts no new line.
    static QStringList lines(const QString& text);
    // A line centred in a field of 8 characters by leading spaces.
    static QString centred(const QString& line);

    // The grid of lines 1 and 2 of the text, dots red on black. Characters
    // that fall beyond the grid's right edge are not drawn.
    static QImage render(const QString& text, const QString& family);
    static bool renderToFile(const QString& text, const QString& family, const QString& path, QString* error);
};
