// The LED view drawn as the main window shows it: where each dot's pixels
// lie, the grid between them, the white corners and the fade's green.

#include "LedImage.h"
#include "LedView.h"
#include "PreviewPicture.h"

#include <QTest>

namespace {

// One lit column, 16 rows high: centred, it stands on display column 23.
PreviewPicture oneColumn()
{
    return PreviewPicture::fromText(QStringList(16, QStringLiteral("#")));
}

} // namespace

class TestLedImage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixels_data();
    void pixels();
};

void TestLedImage::pixels_data()
{
    QTest::addColumn<int>("fade"); // -1: drawn still
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRgb>("colour");
    const QRgb lime = qRgb(0, 255, 0);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // Dot (23, 16): pixels 93 to 95 across, 64 to 66 down.
    QTest::newRow("lit dot, first pixel") << -1 << 93 << 64 << lime;
    QTest::newRow("lit dot, last pixel") << -1 << 95 << 66 << lime;
    QTest::newRow("grid column before it") << -1 << 92 << 64 << black;
    QTest::newRow("grid row below it") << -1 << 93 << 67 << black;
    QTest::newRow("unlit neighbour") << -1 << 89 << 64 << black;
    QTest::newRow("corner grid pixel") << -1 << 0 << 0 << white;
    QTest::newRow("corner dot") << -1 << 1 << 1 << white;
    QTest::newRow("last corner pixel") << -1 << 191 << 191 << white;
    QTest::newRow("first pixel past a corner") << -1 << 64 << 0 << black;
    QTest::newRow("faded dot") << 100 << 93 << 64 << qRgb(0, 155, 0);
}

void TestLedImage::pixels()
{
    QFETCH(int, fade);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRgb, colour);
    LedView view;
    view.clear();
    if (fade < 0)
        view.drawCentred(oneColumn());
    else
        view.drawFaded(oneColumn(), fade);
    const QImage image = LedImage::draw(view);
    QCOMPARE(image.size(), QSize(LedImage::kPixels, LedImage::kPixels));
    QCOMPARE(image.pixel(x, y), colour);
}

QTEST_GUILESS_MAIN(TestLedImage)
#include "TestLedImage.moc"
