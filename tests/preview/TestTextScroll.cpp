#include "PreviewFixture.h"
#include "TextScroll.h"

#include <QtTest>

using PreviewFixture::framedPicture;

class TestTextScroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFrameOfTheScroll_data();
    void everyFrameOfTheScroll();
};

void TestTextScroll::everyFrameOfTheScroll_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");

    for (int mode : {0, 1}) {
        for (int width : {1, 2, 47, 48, 96, 97, 3001})
            QTest::newRow(qPrintable(QString("mode %1, %2 dots").arg(mode).arg(width))) << mode << width;
    }
}

// After tick n picture column j stands at display column 46 + j - 2n (mode 0,
// columns 46 and 47 unlit) or j - W + 2n (mode 1); the scroll starts over
// once the step counter exceeds W + 48, and a picture of any width is read
// only within its bounds.
void TestTextScroll::everyFrameOfTheScroll()
{
    QFETCH(int, mode);
    QFETCH(int, width);

    const PreviewPicture picture = framedPicture(width);
    LedView view;
    DisplayBuffer buffer;
    TextScroll scroll;
    scroll.start(picture, mode);
    const int ticks = (width + 48) / 2 + 1;
    for (int n = 1; n <= ticks; ++n) {
        const bool ended = scroll.tick(&view, &buffer);
        QVERIFY2(ended == (n == ticks), qPrintable(QString("tick %1").arg(n)));
        const QString expected = PreviewFixture::windowText([&](int column, int row) {
            if (mode == 0)
                return column <= 45 && picture.cell(row, column - 46 + 2 * n);
            return picture.cell(row, column + width - 2 * n);
        });
        QVERIFY2(view.windowText() == expected,
                 qPrintable(QString("tick %1:\n%2expected:\n%3").arg(n).arg(view.windowText(), expected)));
    }
    QCOMPARE(scroll.stepCounter(), 0);

    // Over again: the first columns enter at the edge.
    scroll.tick(&view, &buffer);
    QCOMPARE(view.isLit(mode == 0 ? 44 : 1, LedView::kWindowTop), true);
    QCOMPARE(view.isLit(mode == 0 ? 46 : 2, LedView::kWindowTop), false);
}

QTEST_GUILESS_MAIN(TestTextScroll)
#include "TestTextScroll.moc"
