#pragma once

#include "RenderFamily.h"
#include "TextStyle.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

// Text items drawn with the font "Arial" into one bitmap per family: red on
// black, as wide as whole panels, the text at most 1080 dots wide (720 when
// a small sign is among the targets).
class TextRenderer
{
public:
    static constexpr int kLimit = 1080;
    static constexpr int kSmallSignLimit = 720;
    static constexpr int kNoLengthLimit = -1;

    // Called once per rendering of all families, after the files are
    // written, with the number of characters the editor may hold: fewer than
    // the text has when it was too wide for a limiting family (the editor
    // cuts its text there and renders again), kNoLengthLimit when it fits.
    using LengthLimitHandler = std::function<void(int maxLength)>;

    struct Drawing
    {
        QImage image;      // null when the text is too wide for a limiting family
        QString drawnText; // the whole text, or the longest prefix narrower than the limit
        int textWidth = 0; // of the drawn text
        bool tooWide = false;
        int fittingLength = 0; // characters that fit, when too wide
    };

    // Set when any target sign is not of class 2: the limit drops to 720 dots
    // and the limiting families become all but the XC families.
    void setSmallSignTarget(bool on) { m_smallSign = on; }
    bool smallSignTarget() const { return m_smallSign; }
    void setLengthLimitHandler(LengthLimitHandler handler) { m_lengthLimit = std::move(handler); }

    int widthLimit() const { return m_smallSign ? kSmallSignLimit : kLimit; }
    // A family whose text may not be cut: the editor refuses the text instead.
    bool isLimiting(const RenderFamily& family) const { return family.isXC() != m_smallSign; }

    // The family's font for a style; the outline size is always bold.
    static QFont font(const RenderFamily& family, const TextStyle& style);

    Drawing draw(const QString& text, const TextStyle& style, const RenderFamily& family) const;

    // Draws every family and writes its bitmap beside the base file. A
    // limiting family whose text is too wide keeps its previous file. False
    // and a message naming the first file that cannot be written.
    bool renderAll(const QString& text, const TextStyle& style, const QString& baseFile, QString* error) const;

private:
    bool m_smallSign = false;
    LengthLimitHandler m_lengthLimit;
};
