#pragma once

#include "TextRenderer.h"
#include "TheAnimationData.h"

// Renders the bitmaps of a text or text2 item for every family, as the
// editor does on every change of the item's text: the property panel's text
// fields call it, and so does the send benchmark.
class ItemRenderer
{
public:
    TextRenderer& textRenderer() { return m_text; }

    // Text items: stores the text and the editing font's style in the item
    // (keeping its invert bit) and draws them with the font. Text2 items:
    // stores the text less a third line and draws it with the dot font.
    // Date, clock, temperature and animation items are left alone. False and
    // a message naming the file when a bitmap cannot be written.
    bool render(TheAnimationItem& item, const QString& editedText, const TextStyle& editingFont, QString* error);

private:
    TextRenderer m_text;
};
