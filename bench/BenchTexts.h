#pragma once

#include "RenderFamily.h"
#include "TextRenderer.h"

#include <QFontMetrics>
#include <QString>

// About 1000 dots wide in the widest family's font, so that no family cuts it.
inline QString longText()
{
    static const QString text = [] {
        const RenderFamily& widest = *RenderFamily::find(QStringLiteral("XC3"));
        const QFontMetrics metrics(TextRenderer::font(widest, TextStyle{}));
        const QString words = QStringLiteral("Pharmacie de garde ouverte jour et nuit ");
        QString result;
        for (const QChar c : words.repeated(20)) {
            if (metrics.horizontalAdvance(result + c) > 1000)
                break;
            result += c;
        }
        return result;
    }();
    return text;
}
