/*
 * Routes an item to the preview by its kind. Animations load a clip, and text items play their XA0
 * bitmap through the text path. Date, clock and temperature items compose a picture for `now` and
 * show it still, scrolling or through an effect. textIsCut reads the same bitmap to tell whether
 * lit dots fall beyond the shown columns.
 */
#include "ItemPreview.h"

#include "AnimationClip.h"
#include "DateTimePicture.h"
#include "DateTimePresentation.h"
#include "DotGrid.h"
#include "RenderFamily.h"
#include "SignPreview.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"

#include <QDir>

namespace ItemPreview {

bool textIsCut(const TheAnimationItem& item, const PreviewHome& home)
{
    // Non-text items, text items without a bitmap folder and text whose effect scrolls are never
    // reported cut.
    if (!KindCode::isText(item.nameint) || item.dirstr.isEmpty() ||
        SignPreview::textScrolls(item.inmodeint, item.nameint == KindCode::kText2))
        return false;
    const QString base = QDir(home.dir).filePath(item.dirstr);
    const PreviewPicture picture = PreviewPicture::fromFile(RenderFamily::bitmapPath(base, kFamily), 0, nullptr);
    // Lit dots beyond the sign's columns are the ones that never show.
    for (int column = DisplayBuffer::kShownColumns; column < picture.width(); ++column) {
        for (int row = 0; row < PreviewPicture::kRows; ++row) {
            if (picture.cell(row, column))
                return true;
        }
    }
    return false;
}

bool start(SignPreview& preview, const TheAnimationItem& item, const PreviewHome& home, const QDateTime& now,
           qint64 nowMs, QString* error)
{
    LedView& view = preview.view();
    view.setInvert(item.inverted());
    view.setCrossOption(item.crossOption());
    // The invert and cross options are set before anything is drawn, so the drawing that follows,
    // arms included, uses them.
    preview.clear();

    if (KindCode::kindOf(item.nameint) == TLedProgram::mbAnimination) {
        const QString path = home.animationFile(item, error);
        // When no file is found, an empty clip is started, and `error` then holds the reason the
        // home gave.
        preview.startAnimation(path.isEmpty() ? AnimationClip() : AnimationClip::load(path, error), item.inspeed);
        return true;
    }
    if (KindCode::isText(item.nameint)) {
        const QString base = QDir(home.dir).filePath(item.dirstr);
        preview.previewTextItem(item.inmodeint, RenderFamily::bitmapPath(base, kFamily), item.stoptime, item.inspeed,
                                item.nameint == KindCode::kText2, nowMs, error);
        return true;
    }
    const std::optional<DateTimePresentation> presentation = DateTimePresentation::of(item);
    // An item whose settings give no presentation is refused, after the preview was already
    // cleared.
    if (!presentation)
        return false;
    const PreviewPicture picture = PreviewPicture::fromText(DateTimePicture::ofItem(item, now).rows());
    switch (presentation->mode) {
    case DateTimePresentation::Mode::StillCentred:
        preview.drawStill(picture, true);
        break;
    case DateTimePresentation::Mode::Scroll:
        // The scroll starts at picture column 0 with the presentation's own interval rather than
        // the item's speed.
        preview.startScroll(picture, 0, presentation->scrollIntervalMs);
        break;
    case DateTimePresentation::Mode::Effect:
        preview.startEffect(picture, presentation->effectCode, item.stoptime, item.inspeed,
                            presentation->timer == DateTimePresentation::Timer::Temperature
                                ? EffectTable::Timer::Temperature
                                : EffectTable::Timer::Clock,
                            nowMs);
        break;
    }
    return true;
}

} // namespace ItemPreview
