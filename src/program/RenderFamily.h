#pragma once

#include <QString>
#include <QVector>

// One hardware family of sign that text items are rendered for: its panel,
// the page size the transfer cuts its bitmaps into, and its fonts.
struct RenderFamily
{
    enum class Placement { RoundedUp, Truncated };

    // Size codes of `fontsize`.
    static constexpr int kNoSize = 8;
    static constexpr int kSmall = 9;
    static constexpr int kMedium = 12;
    static constexpr int kLarge = 16;
    static constexpr int kOutline = 17;

    QString code;
    int panelWidth = 0;
    int panelHeight = 0;
    int pageSize = 0;
    int fontSizes[4] = {}; // points for the size codes 9, 12, 16, 17
    Placement placement = Placement::RoundedUp;

    // The twelve families, in the order the editor renders them.
    static const QVector<RenderFamily>& all();
    // Nothing for a code that is not one of the twelve.
    static const RenderFamily* find(const QString& code);

    // Bytes per page for a family code: 216 for XC.., 384 for XA5, XA7 and XB7, else 96.
    static int pageSizeOf(const QString& familyCode);
    // The family whose bitmap a sign of this family receives: XB2, XB3 and
    // XB7 have none of their own and take those of XA0, XA1 and XA7.
    static QString bitmapFamilyOf(const QString& familyCode);
    // The family's bitmap beside an item's base file: "Name_3.bmp" gives "Name_3_XA0.bmp".
    static QString bitmapPath(const QString& baseFile, const QString& familyCode);

    // Points for a size code. 8 (no size chosen) takes the small size; codes
    // that only older program files hold (10, 14) take the nearest listed size.
    int fontPoints(int sizeCode) const;
    // The dot height of the font: its points at 96 dots per inch, rounded.
    int fontPixels(int sizeCode) const;
    // Top of the text for a text height: half the spare height, by the family's rounding.
    int textTop(int textHeight) const;

    bool isXC() const { return code.startsWith(QLatin1String("XC")); }
};
