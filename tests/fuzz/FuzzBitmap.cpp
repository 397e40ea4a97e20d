// A hostile bitmap file: read as the editor reads the bitmaps of its home,
// turned into the sign's dot format and cut into pages, and written again
// as the editor writes its 4-bit bitmaps.

#include "BitmapFile.h"
#include "FuzzSupport.h"
#include "SignBitmap.h"

namespace {

void checkSignBytes(const QImage& image)
{
    QString error;
    const QByteArray bytes = SignBitmap::fromImage(image, &error);
    if (bytes.isEmpty()) {
        FUZZ_CHECK(!error.isEmpty());
        return;
    }
    // Whole pages of three panel heights, eight dots a byte.
    const int height = image.height();
    const int pages = SignBitmap::pageCount(bytes);
    FUZZ_CHECK(pages >= 1 && pages == image.width() / (3 * height));
    FUZZ_CHECK(bytes.size() == 1 + qsizetype(image.width() / 8) * height);
    const int pageSize = 3 * height / 8 * height;
    qsizetype cut = 0;
    for (int k = 0; k <= pages; ++k) {
        const QByteArray page = SignBitmap::page(bytes, k, pageSize);
        FUZZ_CHECK(page == bytes.mid(1 + qsizetype(k) * pageSize, pageSize));
        cut += page.size();
    }
    FUZZ_CHECK(cut <= bytes.size() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString path = QDir(Fuzz::tempDir()).filePath(QStringLiteral("fuzz.bmp"));
    Fuzz::writeFile(path, Fuzz::bytesOf(data, size));
    QString error;
    const QImage image = BitmapFile::read(path, &error);
    if (image.isNull()) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    checkSignBytes(image);

    const QByteArray written = BitmapFile::encode4Bit(image);
    const QImage back = QImage::fromData(written, "BMP");
    FUZZ_CHECK(back.size() == image.size());
    FUZZ_CHECK(back.colorCount() == 16);
    return 0;
}
