/*
 * Turns a text2 item's text into a red-on-black dot image and writes it as a bitmap. layoutFor
 * picks the grid and the line rows for a family name, and lines and centred prepare the first two
 * lines of text. render then paints each glyph's dots from the DotFont set, column by column, and
 * renderToFile hands the image to BitmapFile.
 */
#include "Text2Renderer.h"

#include "BitmapFile.h"

Text2Renderer::Layout Text2Renderer::layoutFor(const QString& family)
{
    using G = DotFont::GlyphSet;
    if (family == QLatin1String("XC1"))
        return {72, 24, 7, 0, 2, 3, 10, 13, 20, G::First8x8};
    if (family == QLatin1String("XC2"))
        return {72, 24, 5, 1, 6, 5, 11, 12, 18, G::Dots5x7};
    if (family == QLatin1String("XC3"))
        return {72, 24, 8, 1, 0, 2, 9, 14, 21, G::Second8x8};
    if (family == QLatin1String("XC4"))
        return {72, 24, 8, 0, 4, 3, 10, 12, 19, G::Second8x8};
    // Any other family name takes the defaults: a 48 x 16 grid and 5-wide glyphs with a 1-column
    // gap.
    return {};
}

bool Text2Renderer::acceptsTyped(QChar c)
{
    const char16_t u = c.unicode();
    // Codes 8, 13 and 127 are Backspace, Enter and DEL, let through so that editing keys reach the
    // field.
    return DotFont::covers(c) || u == 8 || u == 13 || u == 127;
}

QStringList Text2Renderer::lines(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        // A line ends at \n, at \r or at the pair \r\n, which counts as one break. Empty lines
        // between breaks are kept, so "a\r\nb\n" gives "a" and "b".
        result.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A trailing break leaves start at the end, so no empty last line is added.
    if (start < text.size())
        result.append(text.mid(start));
    return result;
}

QString Text2Renderer::keptText(const QString& text)
{
    if (lines(text).size() < 3)
        return text;
    // The last line goes with the break that ends it, if any; the break in
    // front of it stays, ending the line before.
    qsizetype end = text.size();
    if (text.endsWith(QLatin1String("\r\n")))
        end -= 2;
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        end -= 1;
    // Walks back from the end of the last line to just after the break before it, and left(start)
    // keeps that break. For "a\nb\nc\n", end is 5, start is 4 and the result is "a\nb\n".
    qsizetype start = end;
    while (start > 0 && text.at(start - 1) != QLatin1Char('\n') && text.at(start - 1) != QLatin1Char('\r'))
        --start;
    return text.left(start);
}

QString Text2Renderer::centred(const QString& line)
{
    const int n = int(line.size());
    if (n >= kLineField)
        return line;
    // Odd lengths put the extra space on the left: 3 characters get (8-3)/2+1 = 3 spaces, and 4
    // characters get 2.
    const int spaces = (kLineField - n) / 2 + (n % 2 == 1 ? 1 : 0);
    return QString(spaces, QLatin1Char(' ')) + line;
}

QImage Text2Renderer::render(const QString& text, const QString& family)
{
    const Layout layout = layoutFor(family);
    const DotFont& font = DotFont::glyphSet(layout.glyphSet);
    QImage image(layout.gridWidth, layout.gridHeight, QImage::Format_RGB32);
    image.fill(BitmapFile::kPalette[0]);
    const QRgb red = BitmapFile::kPalette[9];

    const QStringList textLines = lines(text);
    const int tops[2] = {layout.line1Top, layout.line2Top};
    const int bottoms[2] = {layout.line1Bottom, layout.line2Bottom};
    // Only the first two lines are drawn; any further line is ignored.
    for (int l = 0; l < 2 && l < textLines.size(); ++l) {
        const QString line = centred(textLines.at(l));
        for (int k = 0; k < line.size(); ++k) {
            // Each character steps glyphWidth + gap columns to the right of the margin, so on XC1
            // glyph k starts at column 2 + 7k.
            const int left = layout.margin + k * (layout.glyphWidth + layout.gap);
            if (left >= layout.gridWidth)
                break;
            for (int row = tops[l]; row <= bottoms[l]; ++row) {
                QRgb* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
                for (int dx = 0; dx < layout.glyphWidth && left + dx < layout.gridWidth; ++dx) {
                    // The glyph row is counted from the line's top, so both lines read the same
                    // rows of each glyph.
                    if (font.dot(line.at(k), dx, row - tops[l]))
                        pixels[left + dx] = red;
                }
            }
        }
    }
    return image;
}

bool Text2Renderer::renderToFile(const QString& text, const QString& family, const QString& path, QString* error)
{
    return BitmapFile::rewrite4Bit(path, render(text, family), error);
}
