#include "BitmapFile.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <climits>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteBytes = 16 * 4;
constexpr int kDotsPerMetre = 3780; // 96 dpi

void put16(char*& at, quint16 value)
{
    *at++ = char(value & 0xFF);
    *at++ = char(value >> 8);
}

void put32(char*& at, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *at++ = char((value >> shift) & 0xFF);
}

// The header is read first: a picture claiming more dots than any sign
// bitmap can have is refused before memory is taken for it.
QImage readBounded(QImageReader& reader, const QString& name, QString* error)
{
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > BitmapFile::kMaxWidth || size.height() > BitmapFile::kMaxHeight)) {
        if (error)
            *error = QStringLiteral("Cannot read the bitmap %1: %2 x %3 dots is larger than %4 x %5")
                         .arg(name)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(BitmapFile::kMaxWidth)
                         .arg(BitmapFile::kMaxHeight);
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = QStringLiteral("Cannot read the bitmap %1: %2").arg(name, reader.errorString());
    return image;
}

} // namespace

const QRgb BitmapFile::kPalette[16] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};

namespace {

int nearestPaletteIndex(QRgb colour)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 16; ++i) {
        const int dr = qRed(colour) - qRed(BitmapFile::kPalette[i]);
        const int dg = qGreen(colour) - qGreen(BitmapFile::kPalette[i]);
        const int db = qBlue(colour) - qBlue(BitmapFile::kPalette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QByteArray BitmapFile::encode4Bit(const QImage& source)
{
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = ((width * 4 + 31) / 32) * 4;
    const int offset = kFileHeaderSize + kInfoHeaderSize + kPaletteBytes;
    const int imageBytes = rowBytes * height;

    QByteArray bytes(offset + imageBytes, '\0');
    char* at = bytes.data();
    *at++ = 'B';
    *at++ = 'M';
    put32(at, quint32(bytes.size()));
    put32(at, 0); // reserved
    put32(at, quint32(offset));

    put32(at, kInfoHeaderSize);
    put32(at, quint32(width));
    put32(at, quint32(height)); // positive: rows run bottom-up
    put16(at, 1);               // planes
    put16(at, 4);               // bits per pixel
    put32(at, 0);               // no compression
    put32(at, quint32(imageBytes));
    put32(at, kDotsPerMetre);
    put32(at, kDotsPerMetre);
    put32(at, 16); // colours used
    put32(at, 0);  // all colours important

    for (const QRgb colour : kPalette) {
        *at++ = char(qBlue(colour));
        *at++ = char(qGreen(colour));
        *at++ = char(qRed(colour));
        *at++ = 0;
    }

    // Rendered bitmaps hold two colours: remember the last one looked up.
    QRgb lastColour = kPalette[0];
    int lastIndex = 0;
    uchar* pixels = reinterpret_cast<uchar*>(bytes.data()) + offset;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* row = pixels + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] | 0xFF000000;
            if (colour != lastColour) {
                lastColour = colour;
                lastIndex = nearestPaletteIndex(colour);
            }
            row[x / 2] |= uchar(x % 2 == 0 ? lastIndex << 4 : lastIndex);
        }
    }
    return bytes;
}

bool BitmapFile::write4Bit(const QString& path, const QImage& image, QString* error)
{
    const QByteArray bytes = encode4Bit(image);
    QString why;
    if (!AtomicFile::write(path, bytes, &why)) {
        if (error)
            *error = QStringLiteral("Cannot write the bitmap %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

bool BitmapFile::rewrite4Bit(const QString& path, const QImage& image, QString* error)
{
    return rewrite(path, encode4Bit(image), error);
}

bool BitmapFile::rewrite(const QString& path, const QByteArray& bytes, QString* error)
{
    QString why;
    QFile file(path);
    // A picture of the same size is written over the blocks the file has:
    // that needs no new space, so a full disk cannot cut it, and costs a
    // tenth of a replacement. Any other is replaced whole, so that a full
    // disk leaves the earlier picture; neither is synced, as a lost picture
    // is drawn again from its text.
    if (file.size() == bytes.size()) {
        if (file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() && file.flush())
            return true;
        why = file.errorString();
    } else if (AtomicFile::write(path, bytes, &why, AtomicFile::Sync::None)) {
        return true;
    }
    if (error)
        *error = QStringLiteral("Cannot write the bitmap %1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

QImage BitmapFile::read(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // A folder or a pipe is no bitmap, and reading a pipe would wait forever.
    const QString notAFile = !info.exists()   ? QStringLiteral("no such file")
                             : info.isDir()   ? QStringLiteral("it is a folder")
                             : !info.isFile() ? QStringLiteral("it is not a regular file")
                                              : QString();
    if (!notAFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot read the bitmap %1: %2").arg(path, notAFile);
        return QImage();
    }
    QImageReader reader(path, "bmp");
    return readBounded(reader, path, error);
}

QByteArray BitmapFile::readBytes(const QString& path, QString* error)
{
    // The headers, the largest palette, and the largest picture at 32 bits a pixel.
    constexpr qint64 kMaxBytes = 54 + 1024 + qint64(kMaxWidth) * kMaxHeight * 4;
    const QFileInfo info(path);
    QFile file(path);
    const QString problem = !info.exists()                    ? QStringLiteral("no such file")
                            : !info.isFile()                  ? QStringLiteral("it is not a regular file")
                            : info.size() > kMaxBytes         ? QStringLiteral("it is larger than any bitmap")
                            : !file.open(QIODevice::ReadOnly) ? file.errorString()
                                                              : QString();
    if (!problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot read the bitmap %1: %2").arg(path, problem);
        return QByteArray();
    }
    // Bounded again while reading, as it is now (it may have grown since), and
    // never a buffer of the largest size for a small file.
    return file.read(qMin(kMaxBytes, file.size()));
}

QImage BitmapFile::decode(const QByteArray& bytes, const QString& name, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    return readBounded(reader, name, error);
}
