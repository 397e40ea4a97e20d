/*
 * Turns an item's edited text into its bitmap files. Text2 items (Font5x7 nonzero) go through
 * Text2Renderer once per render family, and plain text items go through the member TextRenderer
 * with the editing style. Items of other kinds return true and are left untouched.
 */
#include "ItemRenderer.h"

#include "ItemCodes.h"
#include "RenderFamily.h"
#include "TLedProgram.h"
#include "Text2Renderer.h"

namespace {
constexpr quint8 kOutlineFontCode = 160;
}

bool ItemRenderer::render(TheAnimationItem& item, const QString& editedText, const TextStyle& editingFont,
                          QString* error)
{
    if (!KindCode::isText(item.nameint))
        return true;

    if (item.Font5x7 != 0) {
        item.datastring = Text2Renderer::keptText(editedText);
        bool ok = true;
        for (const RenderFamily& family : RenderFamily::all()) {
            // The first failure is reported; the other families are still drawn.
            ok &= Text2Renderer::renderToFile(item.datastring, family.code,
                                              RenderFamily::bitmapPath(item.dirstr, family.code), ok ? error : nullptr);
        }
        return ok;
    }

    // The size comes from the item, not the editing font, and the item's italic, bold and
    // underline fields are then written back from the resulting style.
    TextStyle style = editingFont;
    style.sizeCode = item.fontsize;
    // The outline is drawn from a bold font.
    style.bold = style.bold || item.showlab_1 == kOutlineFontCode;
    item.fontItalic = style.italic ? 1 : 0;
    item.fontbold = ItemCodes::withBold(item.fontbold, style.bold);
    item.fontunderline = style.underline ? 1 : 0;
    item.datastring = editedText;
    return m_text.renderAll(editedText, style, item.dirstr, error);
}
