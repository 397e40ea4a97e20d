/*
 * Packs a decoded bitmap into the sign's byte format and cuts that format into pages. fromFile and
 * fromBytes decode through BitmapFile and pass the image to fromImage. fromImage counts whole
 * pages and packs eight columns into each byte, testing colour indices for indexed images and red
 * values for the rest. page() slices the result later.
 */
#include "SignBitmap.h"

#include "BitmapFile.h"

namespace {

// One flag per colour of an indexed image: true when its dots are on.
QVector<bool> onColours(const QImage& image)
{
    // Indices beyond the colour table stay off.
    QVector<bool> on(256, false);
    const QVector<QRgb> table = image.colorTable();
    for (int i = 0; i < table.size() && i < 256; ++i)
        on[i] = qRed(table.at(i)) >= SignBitmap::kRedThreshold;
    return on;
}

} // namespace

QByteArray SignBitmap::fromImage(const QImage& source, QString* error)
{
    const int width = source.width();
    const int height = source.height();
    // Only whole pages count: 144 x 16 holds 144 / 48 = 3 pages. A narrower remainder is not
    // counted, though its strips are still written.
    const int pages = height > 0 ? width / (3 * height) : 0;
    if (pages < 1 || pages > 255) {
        if (error) {
            *error = QStringLiteral("a bitmap of %1 x %2 dots holds %3 pages of %4 x %2 dots; the sign takes 1 to 255")
                         .arg(width)
                         .arg(height)
                         .arg(pages)
                         .arg(3 * height);
        }
        return QByteArray();
    }

    const int strips = width / 8;
    // A count byte, then one byte per row per strip: 144 x 16 gives 1 + 18 * 16 = 289 bytes.
    // Columns past the last multiple of 8 are left out.
    QByteArray bytes(1 + strips * height, '\0');
    bytes[0] = char(pages);
    uchar* out = reinterpret_cast<uchar*>(bytes.data()) + 1;

    if (source.format() == QImage::Format_Indexed8) {
        // Bitmap files of up to 8 bits per pixel load as indexed images.
        const QVector<bool> on = onColours(source);
        for (int strip = 0; strip < strips; ++strip) {
            for (int y = 0; y < height; ++y) {
                const uchar* line = source.constScanLine(y) + strip * 8;
                uchar byte = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    // In an indexed image the pixel's value is its colour index.
                    if (on[line[bit]])
                        byte |= uchar(0x80 >> bit);
                }
                *out++ = byte;
            }
        }
        return bytes;
    }

    // Other formats are converted so that each pixel reads as one 32-bit colour.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    for (int strip = 0; strip < strips; ++strip) {
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + strip * 8;
            uchar byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (qRed(line[bit]) >= kRedThreshold)
                    byte |= uchar(0x80 >> bit);
            }
            *out++ = byte;
        }
    }
    return bytes;
}

namespace {

QByteArray converted(const QImage& image, const QString& name, QString* error)
{
    // A null image gives an empty result, and no message is added here.
    if (image.isNull())
        return QByteArray();
    QString reason;
    const QByteArray bytes = SignBitmap::fromImage(image, &reason);
    if (bytes.isEmpty() && error)
        *error = QStringLiteral("Cannot convert the bitmap %1: %2").arg(name, reason);
    return bytes;
}

} // namespace

QByteArray SignBitmap::fromFile(const QString& path, QString* error)
{
    return converted(BitmapFile::read(path, error), path, error);
}

QByteArray SignBitmap::fromBytes(const QByteArray& bitmap, const QString& name, QString* error)
{
    return converted(BitmapFile::decode(bitmap, name, error), name, error);
}

int SignBitmap::pageCount(const QByteArray& signBytes)
{
    return signBytes.isEmpty() ? 0 : quint8(signBytes.at(0));
}

QByteArray SignBitmap::page(const QByteArray& signBytes, int k, int pageSize)
{
    if (k < 0 || pageSize <= 0)
        return QByteArray();
    // Byte 0 is the count, so with a page size of 96, page 1 starts at byte 97. A start past the
    // end gives an empty result, and the last page may come back short.
    const qsizetype start = 1 + qsizetype(k) * pageSize;
    if (start >= signBytes.size())
        return QByteArray();
    return signBytes.mid(start, pageSize);
}
