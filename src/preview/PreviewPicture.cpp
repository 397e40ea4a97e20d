/*
 * Builds a 16-row grid of on/off cells from an image, a bitmap file or '#' text. The cells are
 * stored row-major with bounds-checked access: reads outside the grid give off, and writes outside
 * it are dropped.
 */
#include "PreviewPicture.h"

#include "BitmapFile.h"
#include "SignBitmap.h"

#include <QStringList>

#include <algorithm>

PreviewPicture::PreviewPicture(int width)
    : m_width(std::max(0, width))
    , m_cells(kRows * m_width, 0)
{
}

PreviewPicture PreviewPicture::fromImage(const QImage& image, int maxColumns)
{
    int width = image.isNull() ? 0 : image.width();
    // A positive maxColumns sets the width even past the image; a 30-wide image with maxColumns 48
    // gives 48 columns, the last 18 off.
    if (maxColumns > 0)
        width = maxColumns;
    PreviewPicture picture(width);
    if (image.isNull())
        return picture;
    // After RGB32 conversion each scan line is an array of QRgb, one per column, which the cast
    // below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(kRows, rgb.height());
    const int columns = std::min(width, rgb.width());
    for (int r = 0; r < rows; ++r) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(r));
        for (int c = 0; c < columns; ++c)
            picture.setCell(r, c, qRed(line[c]) >= SignBitmap::kRedThreshold);
    }
    return picture;
}

PreviewPicture PreviewPicture::fromFile(const QString& path, int maxColumns, QString* error)
{
    const QImage image = BitmapFile::read(path, error);
    // A failed read gives a blank picture at least 48 wide; maxColumns 0 gives exactly 48.
    if (image.isNull())
        return PreviewPicture(std::max(maxColumns, 48));
    return fromImage(image, maxColumns);
}

PreviewPicture PreviewPicture::fromText(const QStringList& rows)
{
    int width = 0;
    for (const QString& row : rows)
        width = std::max(width, int(row.size()));
    PreviewPicture picture(width);
    // Rows past the sixteenth are ignored.
    for (int r = 0; r < std::min(kRows, int(rows.size())); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            picture.setCell(r, c, rows[r][c] == QLatin1Char('#'));
    return picture;
}

bool PreviewPicture::cell(int row, int column) const
{
    if (row < 0 || row >= kRows || column < 0 || column >= m_width)
        return false;
    return m_cells[row * m_width + column] != 0;
}

void PreviewPicture::setCell(int row, int column, bool on)
{
    if (row < 0 || row >= kRows || column < 0 || column >= m_width)
        return;
    m_cells[row * m_width + column] = on ? 1 : 0;
}
