// The GIF writer, checked by reading its files back with Qt's reader: frame
// count, delays and every pixel of every frame, including the frames that
// only store the changed rectangle and pictures large enough to fill the
// code table.

#include "GifEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <vector>

namespace {

using Pixels = std::vector<std::uint8_t>;

// Pixel values are indices into this table, so every frame the tests build uses only 0 to 4; index
// 4 is white and index 1 green.
const std::vector<GifEncoder::Colour> kPalette = {{0, 0, 0}, {0, 255, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}};

// One frame to encode or to expect back: width × height palette indices, row by row, and its
// display time.
struct Frame
{
    Pixels pixels;
    int delay = 0; // hundredths of a second
};

// No range check: the index must be below the palette's size.
QRgb rgbOf(std::uint8_t index, const std::vector<GifEncoder::Colour>& palette)
{
    const GifEncoder::Colour& c = palette[index];
    return qRgb(c[0], c[1], c[2]);
}

// The size is computed as int before the cast, so width × height must fit in an int.
Pixels filled(int width, int height, std::uint8_t index)
{
    return Pixels(std::size_t(width * height), index);
}

// A picture without long runs, so that the code table fills and starts over.
Pixels noise(int width, int height, int colours, quint32 seed)
{
    // A linear congruential step; the top byte of the state (0 to 255) modulo `colours` gives an
    // index from 0 to colours − 1, e.g. 0 to 4 for five colours. The same seed always gives the
    // same picture, which lets the expected frames be built by calling noise again.
    Pixels pixels(std::size_t(width * height));
    quint32 state = seed;
    for (std::uint8_t& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = std::uint8_t((state >> 24) % quint32(colours));
    }
    return pixels;
}

// Frames are added in order and the encoder's whole output is copied into a QByteArray that
// QBuffer can read.
QByteArray encode(int width, int height, const std::vector<Frame>& frames,
                  const std::vector<GifEncoder::Colour>& palette = kPalette)
{
    GifEncoder encoder(width, height, palette);
    for (const Frame& frame : frames)
        encoder.addFrame(frame.pixels, frame.delay);
    const std::vector<std::uint8_t> bytes = encoder.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The first mismatching pixel as text, empty when the image shows `pixels`.
QString difference(const QImage& image, const Pixels& pixels, int width, const std::vector<GifEncoder::Colour>& palette)
{
    // Rows come from the image and columns from `width`, and `pixels` is indexed y × width + x.
    // Only red, green and blue are compared, so alpha or the reader's image format do not matter.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb want = rgbOf(pixels[std::size_t(y * width + x)], palette);
            const QRgb got = image.pixel(x, y);
            if (qRed(want) != qRed(got) || qGreen(want) != qGreen(got) || qBlue(want) != qBlue(got))
                return QStringLiteral("pixel (%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16);
        }
    }
    // An empty string means every pixel matched; callers test it with isEmpty or against
    // QString().
    return {};
}

} // namespace

// Lets QTest columns and QFETCH carry a list of frames.
Q_DECLARE_METATYPE(std::vector<Frame>)

class TestGifEncoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBack_data();
    void readsBack();
    void playsAsMovie();
    void savesToFile();
    void reportsUnwritablePath();
};

void TestGifEncoder::readsBack_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<std::vector<Frame>>("frames");
    // What the reader should show: the frames that changed something, with
    // the delays of unchanged ones added to the frame before.
    QTest::addColumn<std::vector<Frame>>("shown");

    // The dot sits at row 3, column 5, index 3 × 12 + 5 = 41; the corners are indices 0 and 7 × 12
    // − 1 = 83.
    const int w = 12, h = 7;
    Pixels dot = filled(w, h, 0);
    dot[std::size_t(3 * w + 5)] = 1;
    Pixels corner = filled(w, h, 0);
    corner[0] = 2;
    corner[std::size_t(h * w - 1)] = 3;
    const Pixels lit = filled(w, h, 1);

    QTest::newRow("two frames, all changed") << w << h << std::vector<Frame>{{lit, 10}, {filled(w, h, 4), 25}}
                                             << std::vector<Frame>{{lit, 10}, {filled(w, h, 4), 25}};
    QTest::newRow("second frame stores one dot") << w << h << std::vector<Frame>{{filled(w, h, 0), 7}, {dot, 12}}
                                                 << std::vector<Frame>{{filled(w, h, 0), 7}, {dot, 12}};
    QTest::newRow("changes at opposite corners") << w << h << std::vector<Frame>{{dot, 5}, {corner, 5}, {dot, 30}}
                                                 << std::vector<Frame>{{dot, 5}, {corner, 5}, {dot, 30}};
    // The second frame equals the first, so the reader should see two images, the first lasting 10
    // + 15 = 25 hundredths.
    QTest::newRow("an unchanged frame lengthens the one before")
        << w << h << std::vector<Frame>{{dot, 10}, {dot, 15}, {lit, 20}} << std::vector<Frame>{{dot, 25}, {lit, 20}};
    // 96 × 80 = 7680 pixels of five random colours per frame.
    QTest::newRow("noise fills the code table")
        << 96 << 80 << std::vector<Frame>{{noise(96, 80, 5, 1), 4}, {noise(96, 80, 5, 2), 6}}
        << std::vector<Frame>{{noise(96, 80, 5, 1), 4}, {noise(96, 80, 5, 2), 6}};
}

void TestGifEncoder::readsBack()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(std::vector<Frame>, frames);
    QFETCH(std::vector<Frame>, shown);

    QByteArray data = encode(width, height, frames);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "gif");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.size(), QSize(width, height));
    QCOMPARE(reader.imageCount(), int(shown.size()));
    // In Qt, −1 means loop forever and 0 no looping, so the encoder must mark only an animation
    // that shows several frames as looping.
    QCOMPARE(reader.loopCount(), shown.size() > 1 ? -1 : 0);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(reader.errorString())));
        QCOMPARE(image.size(), QSize(width, height));
        const QString wrong = difference(image, shown[i].pixels, width, kPalette);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("frame %1, %2").arg(i).arg(wrong)));
        // Read after read(), so it is frame i's own delay, in milliseconds: 25 hundredths come
        // back as 250.
        QCOMPARE(reader.nextImageDelay(), shown[i].delay * 10);
    }
}

void TestGifEncoder::playsAsMovie()
{
    // Two colours only: the smallest palette and code size GIF allows.
    const std::vector<GifEncoder::Colour> palette = {{0, 0, 0}, {0, 255, 0}};
    // Each row lights column 0 in `left` (index y × 8) and column 7 in `right` (index y × 8 + 7).
    Pixels left = filled(8, 4, 0), right = filled(8, 4, 0);
    for (int y = 0; y < 4; ++y) {
        left[std::size_t(y * 8)] = 1;
        right[std::size_t(y * 8 + 7)] = 1;
    }
    // Delays of 50 and 20 hundredths, checked below as 500 and 200 ms.
    QByteArray data = encode(8, 4, {{left, 50}, {right, 20}}, palette);
    QBuffer buffer(&data);
    QMovie movie(&buffer, "gif");
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 2);
    // Jumping to frame 0 decodes it, so currentImage and nextFrameDelay refer to the first frame.
    QVERIFY(movie.jumpToFrame(0));
    QCOMPARE(movie.nextFrameDelay(), 500);
    QCOMPARE(difference(movie.currentImage(), left, 8, palette), QString());
    QVERIFY(movie.jumpToNextFrame());
    QCOMPARE(movie.nextFrameDelay(), 200);
    QCOMPARE(difference(movie.currentImage(), right, 8, palette), QString());
}

void TestGifEncoder::savesToFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    GifEncoder encoder(4, 4, kPalette);
    encoder.addFrame(filled(4, 4, 2), 100);
    const std::string path = dir.filePath(QStringLiteral("still.gif")).toStdString();
    std::string error;
    // The error text becomes the failure message if saving fails.
    QVERIFY2(encoder.save(path, &error), error.c_str());
    QImageReader reader(QString::fromStdString(path));
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QCOMPARE(difference(image, filled(4, 4, 2), 4, kPalette), QString());
}

void TestGifEncoder::reportsUnwritablePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    GifEncoder encoder(2, 2, kPalette);
    encoder.addFrame(filled(2, 2, 0), 1);
    // The folder "missing" is never created, so the save has nowhere to write, and the error text
    // must contain the path.
    const std::string path = dir.filePath(QStringLiteral("missing/still.gif")).toStdString();
    std::string error;
    QVERIFY(!encoder.save(path, &error));
    QVERIFY2(error.find(path) != std::string::npos, error.c_str());
}

QTEST_MAIN(TestGifEncoder)
#include "TestGifEncoder.moc"
