#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Windows bitmap files. Rendered items are written as 4-bit bitmaps with the
// 16-colour palette of Windows (Qt writes no 4-bit bitmaps); any bitmap Qt
// can decode is read.
class BitmapFile
{
public:
    // The largest picture read: 255 pages of the tallest panel, and more
    // than the editor renders.
    static constexpr int kMaxWidth = 65535;
    static constexpr int kMaxHeight = 256;

    // The palette, in the order Windows gives it: index 0 black, 9 red.
    static const QRgb kPalette[16];

    // The file's bytes: each pixel takes the nearest palette colour; rows bottom-up, padded to 4 bytes.
    static QByteArray encode4Bit(const QImage& image);
    // Writes the 4-bit file, atomically; a file that cannot be written gives
    // false and a message naming it.
    static bool write4Bit(const QString& path, const QImage& image, QString* error);
    // The same without waiting for the disk: for the bitmaps rendered on
    // every keystroke, which the next keystroke writes again, where a sync
    // per file costs more than the typing can wait.
    static bool rewrite4Bit(const QString& path, const QImage& image, QString* error);
    // The same for a picture's bytes as they are.
    static bool rewrite(const QString& path, const QByteArray& bytes, QString* error);

    // A file's bytes as they are, for decoding later; empty, with a message
    // naming the file, when it is no regular file or larger than any bitmap read.
    static QByteArray readBytes(const QString& path, QString* error);
    // A null image and a message naming the file when it cannot be read as a bitmap.
    static QImage read(const QString& path, QString* error);
    // The same for a picture's bytes; `name` says in the message what they are.
    static QImage decode(const QByteArray& bytes, const QString& name, QString* error);
};
