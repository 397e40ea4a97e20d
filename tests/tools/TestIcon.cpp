// The Windows icon the build draws, read back as Windows reads it (through
// Qt's reader of icons): every size the shell shows is in it, and each image
// is the drawn one, colours, transparency and orientation alike.

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>

class TestIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void icoHoldsTheDrawnImages();
};

void TestIcon::icoHoldsTheDrawnImages()
{
    const QDir icons(QStringLiteral(CROSS_ICON_DIR));
    QImageReader reader(icons.filePath("org.pharmacross.crossedit.ico"), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QSet<int> sizes;
    do {
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        sizes << image.width();
        const QImage drawn(icons.filePath(QStringLiteral("%1x%1/org.pharmacross.crossedit.png").arg(image.width())));
        QVERIFY(!drawn.isNull());
        // Every pixel, so that a flipped, shifted or premultiplied image shows.
        QCOMPARE(image, drawn.convertToFormat(QImage::Format_ARGB32));
    } while (reader.jumpToNextImage());
    QCOMPARE(sizes, (QSet<int>{16, 24, 32, 48, 64, 256}));
}

QTEST_GUILESS_MAIN(TestIcon)
#include "TestIcon.moc"
