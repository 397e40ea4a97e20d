/*
 * Adds two commands that turn between text, bitmaps and sign bytes. render parses its own options,
 * rejecting any option given twice, and then draws the text for one family. A text2 item goes
 * through Text2Renderer, with two fixed-length lines of covered characters and no style. Any other
 * text goes through TextRenderer, which applies the style and refuses text wider than its limit.
 * The result is written as a 4-bit BMP. bytes reads such a BMP and prints the bytes SignBitmap
 * makes of it: the page count, then one line per strip.
 */
#include "RenderCommands.h"

#include "BitmapFile.h"
#include "CommandLine.h"
#include "DotFont.h"
#include "RenderFamily.h"
#include "SignBitmap.h"
#include "Text2Renderer.h"
#include "TextRenderer.h"

namespace {

using Context = CommandLine::Context;

const char kRenderUsage[] = "usage: crossctl render --family F [--size 8|9|12|16|17] [--bold] [--italic] "
                            "[--underline] [--text2] [--small-sign] TEXT OUT.bmp\n";

// Lists every family code, separated by spaces, for the unknown-family message.
QString familyCodes()
{
    QStringList codes;
    for (const RenderFamily& family : RenderFamily::all())
        codes.append(family.code);
    return codes.join(QLatin1Char(' '));
}

// A text2 text must be what the line fields let through.
bool checkText2(Context& c, const QString& text)
{
    // Each line is checked in order, so the first line that is too long or holds an uncovered
    // character is the one reported.
    const QStringList lines = Text2Renderer::lines(text);
    if (lines.size() > 2) {
        c.err << "crossctl: a text2 item has at most 2 lines, not " << lines.size() << '\n';
        return false;
    }
    for (const QString& line : lines) {
        if (line.size() > Text2Renderer::kLineField) {
            c.err << "crossctl: a text2 line has at most " << Text2Renderer::kLineField << " characters: \"" << line
                  << "\"\n";
            return false;
        }
        for (const QChar ch : line) {
            if (!DotFont::covers(ch)) {
                c.err << "crossctl: a text2 line takes only A-Z, a-z, 0-9 and the space, not \"" << ch << "\"\n";
                return false;
            }
        }
    }
    return true;
}

int renderCommand(Context& c, const QStringList& arguments)
{
    QString familyCode;
    TextStyle style;
    bool sizeGiven = false;
    bool text2 = false;
    bool smallSign = false;
    QStringList positional;
    QStringList seen;
    // Every argument starting with "--" is recorded in seen before it is handled. So "--bold
    // --bold" is refused, and so is a repeated unknown option.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg.startsWith(QLatin1String("--"))) {
            if (seen.contains(arg)) {
                c.err << "crossctl: " << arg << " is given twice; give it once\n" << kRenderUsage;
                return CommandLine::UsageError;
            }
            seen << arg;
        }
        if (arg == QLatin1String("--family") || arg == QLatin1String("--size")) {
            // --family and --size take the next argument whatever it is, and ++i keeps the loop
            // from reading it again as an option.
            if (i + 1 >= arguments.size()) {
                c.err << "crossctl: " << arg << " needs a value\n" << kRenderUsage;
                return CommandLine::UsageError;
            }
            const QString value = arguments.at(++i);
            if (arg == QLatin1String("--family")) {
                familyCode = value;
                continue;
            }
            bool ok = false;
            style.sizeCode = value.toInt(&ok);
            // toInt must succeed and the size must be one of the five listed codes; for example,
            // 10 is refused.
            if (!ok || !QList<int>{8, 9, 12, 16, 17}.contains(style.sizeCode)) {
                c.err << "crossctl: --size must be 8, 9, 12, 16 or 17, not \"" << value << "\"\n";
                return CommandLine::UsageError;
            }
            sizeGiven = true;
        } else if (arg == QLatin1String("--bold")) {
            style.bold = true;
        } else if (arg == QLatin1String("--italic")) {
            style.italic = true;
        } else if (arg == QLatin1String("--underline")) {
            style.underline = true;
        } else if (arg == QLatin1String("--text2")) {
            text2 = true;
        } else if (arg == QLatin1String("--small-sign")) {
            smallSign = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            c.err << "crossctl: unknown option " << arg << '\n' << kRenderUsage;
            return CommandLine::UsageError;
        } else {
            positional.append(arg);
        }
    }
    // Exactly two positional arguments, TEXT then OUT.bmp, and a family are required. Without
    // --size, the size TextStyle starts with is used.
    if (positional.size() != 2 || familyCode.isEmpty()) {
        c.err << "crossctl: " << kRenderUsage;
        return CommandLine::UsageError;
    }
    // find returns null for an unknown code, and the error then lists the valid codes.
    const RenderFamily* family = RenderFamily::find(familyCode);
    if (!family) {
        c.err << "crossctl: unknown family \"" << familyCode << "\"; the families are " << familyCodes() << '\n';
        return CommandLine::UsageError;
    }
    const QString text = positional.at(0);
    const QString path = positional.at(1);

    QImage image;
    if (text2) {
        // text2 refuses size and style options. --small-sign is only read in the TextRenderer
        // branch.
        if (sizeGiven || style.bold || style.italic || style.underline) {
            c.err << "crossctl: a text2 item has no size or style\n";
            return CommandLine::UsageError;
        }
        if (!checkText2(c, text))
            return CommandLine::UsageError;
        image = Text2Renderer::render(text, family->code);
    } else {
        TextRenderer renderer;
        // The small-sign target is set before draw, so the drawing is made for it.
        renderer.setSmallSignTarget(smallSign);
        const TextRenderer::Drawing drawing = renderer.draw(text, style, *family);
        // Text too wide is an error that gives the width, the limit and how many characters would
        // fit.
        if (drawing.tooWide) {
            c.err << "crossctl: the text is " << drawing.textWidth << " dots wide for " << family->code
                  << ", the limit is " << renderer.widthLimit() << " dots: the editor keeps its first "
                  << drawing.fittingLength << " characters\n";
            return CommandLine::UsageError;
        }
        // Text that came back shorter than given is only noted on c.out; the bitmap is still
        // written.
        if (drawing.drawnText.size() < text.size()) {
            c.out << "cut to the first " << drawing.drawnText.size() << " of " << text.size()
                  << " characters, the limit being " << renderer.widthLimit() << " dots\n";
        }
        image = drawing.image;
    }

    QString error;
    if (!BitmapFile::write4Bit(path, image, &error)) {
        c.err << "crossctl: " << error << '\n';
        return CommandLine::UsageError;
    }
    // The panel count is whole-number division: 96 dots wide on a 32-dot panel prints "3 panels".
    // The word "panel" is used only when the width is exactly one panel.
    c.out << path << ": " << family->code << ", " << image.width() << " x " << image.height() << " dots, "
          << image.width() / family->panelWidth << (image.width() == family->panelWidth ? " panel\n" : " panels\n");
    return CommandLine::Ok;
}

int bytesCommand(Context& c, const QStringList& args)
{
    if (args.size() != 1) {
        c.err << "crossctl: usage: crossctl bytes FILE.bmp\n";
        return CommandLine::UsageError;
    }
    const QString path = args.first();
    QString error;
    // A null image means the file could not be read, with the reason in error.
    const QImage image = BitmapFile::read(path, &error);
    if (image.isNull()) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    // An empty result means the conversion failed.
    const QByteArray bytes = SignBitmap::fromImage(image, &error);
    if (bytes.isEmpty()) {
        c.err << "crossctl: cannot convert the bitmap " << CommandLine::printable(path) << ": " << error << '\n';
        return CommandLine::UsageError;
    }
    // The page count, then one line per strip of 8 columns, top row first.
    const int height = image.height();
    // The first byte alone is printed as hex on its own line.
    c.out << bytes.left(1).toHex().toUpper() << '\n';
    // After the first byte, the bytes are printed in chunks of the image height. For an image 16
    // dots high, each line holds 16 bytes, and a shorter last chunk prints as it is.
    for (qsizetype at = 1; at < bytes.size(); at += height)
        c.out << bytes.mid(at, height).toHex(' ').toUpper() << '\n';
    return CommandLine::Ok;
}

} // namespace

void addRenderCommands(CommandLine& commandLine)
{
    commandLine.addCommand({QStringLiteral("render"),
                            QStringLiteral("render --family F [--size 8|9|12|16|17] [--bold] [--italic] [--underline] "
                                           "[--text2] [--small-sign] TEXT OUT.bmp"),
                            QStringLiteral("draws the bitmap of one family for a text item (text2: two lines, "
                                           "A-Z a-z 0-9 and the space, at most 8 each)"),
                            renderCommand, true});
    commandLine.addCommand({QStringLiteral("bytes"), QStringLiteral("bytes FILE.bmp"),
                            QStringLiteral("prints the bytes a sign receives for a bitmap: the page count, then "
                                           "one line per strip of 8 columns"),
                            bytesCommand, true});
}
