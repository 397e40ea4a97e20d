#pragma once

#include <string>

class DotPicture;

// The two dot fonts of the drawings: 5 x 7 for words that scroll or stand
// alone, 3 x 5 for long words that must stand still on 48 dots. Capitals,
// digits, the blank and a few signs; other characters draw as blanks.
class PixelFont
{
public:
    enum Size { Small, Large };

    explicit PixelFont(Size size, int scale = 1);

    int height() const;
    // Width of the text in dots, one dot of space between characters.
    int width(const std::string& text) const;
    void draw(DotPicture& picture, int x, int y, const std::string& text) const;

private:
    int glyphWidth() const;
    const char* const* glyph(char c) const;

    Size m_size;
    int m_scale;
};
