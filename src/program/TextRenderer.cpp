#include "TextRenderer.h"

#include "BitmapFile.h"

#include <QFontMetrics>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>

Q_LOGGING_CATEGORY(lcRender, "cross.render", QtInfoMsg)

namespace {

// The number of characters of the longest prefix narrower than the limit.
// The width grows with every character, so a binary search finds the prefix
// that adding one character at a time would.
int fittingLength(const QFontMetrics& metrics, const QString& text, int limit)
{
    int fits = 0;
    int tooWide = int(text.size());
    while (tooWide - fits > 1) {
        const int middle = (fits + tooWide) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) < limit)
            fits = middle;
        else
            tooWide = middle;
    }
    // Never split a character that takes two code units.
    if (fits > 0 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return fits;
}

} // namespace

QFont TextRenderer::font(const RenderFamily& family, const TextStyle& style)
{
    // Where Arial is missing (Wine, a bare system), its metric twin draws
    // the same dots; Qt tries a substitute only for a family it lacks.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(family.fontPixels(style.sizeCode));
    font.setBold(style.bold || style.isOutline());
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // A sign's dot is on or off: no grey edges. Whole-dot advances without
    // kerning keep the widths the same on every machine.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

TextRenderer::Drawing TextRenderer::draw(const QString& text, const TextStyle& style, const RenderFamily& family) const
{
    const QFont textFont = font(family, style);
    const QFontMetrics metrics(textFont);
    const int limit = widthLimit();

    Drawing drawing;
    drawing.drawnText = text;
    drawing.textWidth = metrics.horizontalAdvance(text);
    if (drawing.textWidth >= limit) {
        const int fits = fittingLength(metrics, text, limit);
        if (isLimiting(family)) {
            drawing.tooWide = true;
            drawing.fittingLength = fits;
            return drawing;
        }
        drawing.drawnText = text.left(fits);
        drawing.textWidth = metrics.horizontalAdvance(drawing.drawnText);
    }

    // Whole panels, and always one more than the text fills.
    const int width = (drawing.textWidth / family.panelWidth + 1) * family.panelWidth;
    drawing.image = QImage(width, family.panelHeight, QImage::Format_RGB32);
    drawing.image.fill(BitmapFile::kPalette[0]);

    const int top = family.textTop(metrics.height());
    const int baseline = top + metrics.ascent();
    const QColor red = QColor::fromRgb(BitmapFile::kPalette[9]);
    QPainter painter(&drawing.image);
    if (style.isOutline()) {
        QPainterPath path;
        path.addText(0, baseline, textFont, drawing.drawnText);
        painter.setPen(QPen(red, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    } else {
        painter.setFont(textFont);
        painter.setPen(red);
        painter.drawText(0, baseline, drawing.drawnText);
    }
    return drawing;
}

bool TextRenderer::renderAll(const QString& text, const TextStyle& style, const QString& baseFile, QString* error) const
{
    int maxLength = kNoLengthLimit;
    QString firstError;
    for (const RenderFamily& family : RenderFamily::all()) {
        const Drawing drawing = draw(text, style, family);
        if (drawing.tooWide) {
            qCDebug(lcRender) << "text too wide for" << family.code << "keeps" << drawing.fittingLength << "characters";
            maxLength = maxLength == kNoLengthLimit ? drawing.fittingLength : qMin(maxLength, drawing.fittingLength);
            continue;
        }
        QString writeError;
        if (!BitmapFile::rewrite4Bit(RenderFamily::bitmapPath(baseFile, family.code), drawing.image, &writeError) &&
            firstError.isEmpty())
            firstError = writeError;
    }
    if (m_lengthLimit)
        m_lengthLimit(maxLength);
    if (!firstError.isEmpty() && error)
        *error = firstError;
    return firstError.isEmpty();
}
