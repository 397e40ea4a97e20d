/*
 * Keeps the fixed table of twelve sign families. From a family code it derives the page size, the
 * bitmap family and the bitmap path, and from a family it derives the font heights and the text
 * top. all() builds the table once, find() searches it, and the static helpers accept any code,
 * listed or not.
 */
#include "RenderFamily.h"

namespace {

// One table row: the four sizes are points for size codes 9, 12, 16 and 17, and the page size
// comes from pageSizeOf.
RenderFamily family(const char* code, int width, int height, int s9, int s12, int s16, int s17,
                    RenderFamily::Placement placement)
{
    RenderFamily f;
    f.code = QLatin1String(code);
    f.panelWidth = width;
    f.panelHeight = height;
    f.pageSize = RenderFamily::pageSizeOf(f.code);
    f.fontSizes[0] = s9;
    f.fontSizes[1] = s12;
    f.fontSizes[2] = s16;
    f.fontSizes[3] = s17;
    f.placement = placement;
    return f;
}

} // namespace

const QVector<RenderFamily>& RenderFamily::all()
{
    using P = Placement;
    // Built on the first call and kept, so the pointers that find() returns stay valid.
    static const QVector<RenderFamily> families = {
        family("XA0", 48, 16, 10, 12, 16, 16, P::RoundedUp), family("XA1", 48, 16, 9, 10, 12, 11, P::Truncated),
        family("XB0", 48, 16, 10, 12, 16, 16, P::RoundedUp), family("XB1", 48, 16, 9, 10, 12, 11, P::Truncated),
        family("XC1", 72, 24, 12, 16, 20, 19, P::Truncated), family("XC2", 72, 24, 10, 12, 14, 13, P::RoundedUp),
        family("XC3", 72, 24, 16, 20, 24, 24, P::RoundedUp), family("XC4", 72, 24, 10, 12, 16, 16, P::RoundedUp),
        family("XE0", 48, 16, 10, 12, 16, 16, P::RoundedUp), family("XA5", 96, 32, 16, 24, 28, 28, P::RoundedUp),
        family("XD0", 48, 16, 9, 10, 12, 11, P::Truncated),  family("XA7", 96, 32, 16, 24, 28, 28, P::RoundedUp),
    };
    return families;
}

const RenderFamily* RenderFamily::find(const QString& code)
{
    for (const RenderFamily& f : all()) {
        if (f.code == code)
            return &f;
    }
    return nullptr;
}

int RenderFamily::pageSizeOf(const QString& familyCode)
{
    if (familyCode.startsWith(QLatin1String("XC")))
        return 216;
    const QString code = familyCode.left(3);
    if (code == QLatin1String("XA5") || code == QLatin1String("XA7") || code == QLatin1String("XB7"))
        return 384;
    return 96;
}

QString RenderFamily::bitmapFamilyOf(const QString& familyCode)
{
    // A match anywhere in the code counts, not only a match of the whole code.
    if (familyCode.contains(QLatin1String("XB2")))
        return QStringLiteral("XA0");
    if (familyCode.contains(QLatin1String("XB3")))
        return QStringLiteral("XA1");
    if (familyCode.contains(QLatin1String("XB7")))
        return QStringLiteral("XA7");
    return familyCode;
}

QString RenderFamily::bitmapPath(const QString& baseFile, const QString& familyCode)
{
    // Drops the last four characters, the extension; a shorter name is dropped whole.
    return baseFile.chopped(qMin(4, int(baseFile.size()))) + QLatin1Char('_') + familyCode + QLatin1String(".bmp");
}

int RenderFamily::fontPoints(int sizeCode) const
{
    if (sizeCode == kOutline)
        return fontSizes[3];
    // Codes 14 to 16 take the third size and 11 to 13 the second; every other code except 17 takes
    // the first.
    if (sizeCode >= 14 && sizeCode <= kLarge)
        return fontSizes[2];
    if (sizeCode >= 11 && sizeCode <= 13)
        return fontSizes[1];
    return fontSizes[0];
}

// Points times 4/3, rounded half up: 11 points gives (1056 + 36) / 72 = 15 dots.
int RenderFamily::fontPixels(int sizeCode) const
{
    // The sizes are points on a 96-dpi screen, as the signs' fonts were chosen.
    return (fontPoints(sizeCode) * 96 + 36) / 72;
}

int RenderFamily::textTop(int textHeight) const
{
    const int spare = panelHeight - textHeight;
    if (placement == Placement::Truncated)
        return spare / 2; // C++ division truncates toward zero
    // Halves round away from zero: a spare of 5 gives 3 and -5 gives -3, where Truncated gives 2
    // and -2.
    return spare >= 0 ? (spare + 1) / 2 : -((-spare + 1) / 2);
}
