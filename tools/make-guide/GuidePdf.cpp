/*
 * Writes the guide's HTML to an A4 PDF. sized first gives every picture tag a fixed width and
 * height. write then registers each image as a "picture:NAME" resource so the tags find it, and
 * lays the document out on a page the printable height less a footer band. Finally it paints each
 * page's slice of the layout followed by a footer with the title and the page number.
 */
#include "GuidePdf.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace {

// Used both for the writer and for paintRectPixels, so the page size and the painting coordinates
// share units.
constexpr int kResolution = 300;
// The text's width in the layout's units (1/96 inch): A4 less 20 mm each side.
constexpr double kTextWidthPx = 170.0 / 25.4 * 96.0;

const char* kStyle = "h1 { font-size: 22pt; color: #1b6b35; }"
                     "h2 { font-size: 16pt; color: #1b6b35; margin-top: 18px; }"
                     "h3 { font-size: 12pt; margin-top: 12px; }"
                     "p, li { font-size: 11pt; }"
                     "code { font-family: 'Liberation Mono', monospace; }"
                     "i { color: #555555; font-size: 9pt; }";

// Every picture as wide as it is, up to the text's width, and at most half a page high.
QString sized(QString html, const QMap<QString, QImage>& pictures)
{
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const QSizeF natural = it.value().size();
        // The smallest of no enlargement, fitting the width, and a height cap of 0.75 of the text
        // width (about 482). A 1280 x 800 picture gets min(1, 0.502, 0.602) = 0.502 and becomes
        // 643 x 402.
        const double scale = std::min({1.0, kTextWidthPx / natural.width(), (kTextWidthPx * 0.75) / natural.height()});
        // Matches only the exact tag GuideMarkup writes; if a tag is not found, the HTML is left
        // unchanged.
        html.replace(QStringLiteral("<img src=\"picture:%1\"/>").arg(it.key()),
                     QStringLiteral("<img src=\"picture:%1\" width=\"%2\" height=\"%3\"/>")
                         .arg(it.key())
                         .arg(qRound(natural.width() * scale))
                         .arg(qRound(natural.height() * scale)));
    }
    return html;
}

} // namespace

bool GuidePdf::write(const QString& title, const QString& html, const QMap<QString, QImage>& pictures,
                     const QString& path, QString* error)
{
    // Removes any earlier PDF at the path before the writer opens it.
    QFile::remove(path);
    QPdfWriter writer(path);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                     QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("PharmaCross make-guide"));

    QTextDocument document;
    // With the writer as paint device, text is measured at 300 dpi, matching the pages it is drawn
    // on.
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    document.setDefaultStyleSheet(QLatin1String(kStyle));
    // Registered before setHtml so the images resolve during layout.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture:") + it.key()), it.value());
    document.setHtml(sized(html, pictures));

    const QRectF page = writer.pageLayout().paintRectPixels(kResolution);
    // 0.4 inch, 120 pixels at 300 dpi, reserved at the foot of each page.
    const double footer = kResolution * 0.4;
    const QSizeF body(page.width(), page.height() - footer);
    // pageCount and the page slices below follow from this body height.
    document.setPageSize(body);

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSizeF(8);
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        // Shifts up by i body heights and draws only that slice, so page i's content starts at the
        // top of the sheet.
        painter.translate(0, -i * body.height());
        document.drawContents(&painter, QRectF(QPointF(0, i * body.height()), body));
        // Restored before the footer so the footer is drawn in unshifted page coordinates.
        painter.restore();
        painter.setFont(small);
        painter.setPen(Qt::darkGray);
        // Bottom-aligned in the band below the body, e.g. "Title — 2 / 5".
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignBottom | Qt::AlignHCenter,
                         QStringLiteral("%1 — %2 / %3").arg(title).arg(i + 1).arg(pages));
    }
    // Failures in finishing the PDF surface only here, so end's result is checked.
    if (!painter.end()) {
        *error = QStringLiteral("cannot finish %1").arg(path);
        return false;
    }
    return true;
}
