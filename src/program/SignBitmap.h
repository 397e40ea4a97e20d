#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A bitmap in the sign's dot format: the page count, then the dots in strips
// of 8 columns from the left, each strip one byte per row from the top, its
// leftmost dot in bit 7. A dot is on when its red component is 160 or more.
// A page is a block three panel heights wide, so 3 * height / 8 strips.
class SignBitmap
{
public:
    static constexpr int kRedThreshold = 160;

    // An empty result and a message when the image holds no whole page or
    // more pages than one byte can count.
    static QByteArray fromImage(const QImage& image, QString* error);
    // The same for a bitmap file; the message names the file.
    static QByteArray fromFile(const QString& path, QString* error);
    // The same for a bitmap file's bytes; `name` says in the message what they are.
    static QByteArray fromBytes(const QByteArray& bitmap, const QString& name, QString* error);

    static int pageCount(const QByteArray& signBytes);
    // Page k as the transfer cuts it for a family's page size: the bytes
    // that exist there, fewer than the page size when the bitmap is smaller
    // than the family's page (a text2 grid of 48 x 16 for a 96 x 32 family).
    static QByteArray page(const QByteArray& signBytes, int k, int pageSize);
};
