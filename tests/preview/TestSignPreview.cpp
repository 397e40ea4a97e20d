/*
 * Exercises SignPreview and PreviewMode directly. Text items are loaded from BMP files written
 * into a temporary folder, and the tests check the timer each effect code picks, missing or
 * corrupt bitmaps, a full scroll cycle, a clock picture's entry to its hold position, inversion
 * with the cross arms, and preview mode's pause counting. Expected windows come from
 * PreviewFixture helpers fed the same picture, so each test checks placement rather than a fixed
 * drawing. Ticks are driven by hand, often with time 0, so the tick count alone drives the
 * effects.
 */
#include "PreviewFixture.h"
#include "PreviewMode.h"
#include "SignPreview.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using PreviewFixture::framedPicture;

namespace {
// A rendered text bitmap as the text renderer writes it: red dots on black.
QString writeBitmap(const QTemporaryDir& dir, const PreviewPicture& picture, int height = 16)
{
    // Only the first min(height, 16) rows are copied, so a 12-row bitmap drops the picture's lower
    // rows. Odd rows use red 160 instead of 255, and the tests expect both shades to read as lit.
    QImage image(picture.width(), height, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int r = 0; r < std::min(height, 16); ++r)
        for (int c = 0; c < picture.width(); ++c)
            if (picture.cell(r, c))
                image.setPixel(c, r, qRgb(r % 2 ? 160 : 255, 0, 0));
    // The file name carries the width, e.g. XA0_70.bmp. A failed save returns an empty path, which
    // textItemEffects checks.
    const QString path = dir.filePath(QString("XA0_%1.bmp").arg(picture.width()));
    if (!image.save(path, "BMP"))
        return QString();
    return path;
}
} // namespace

class TestSignPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textItemEffects_data();
    void textItemEffects();
    void unreadableBitmapPreviewsEmpty_data();
    void unreadableBitmapPreviewsEmpty();
    void scrollOfA96DotTextStartsOverAtThe73rdTick();
    void clockPictureStandsCentredAtItsHold_data();
    void clockPictureStandsCentredAtItsHold();
    void invertedStillTextAndArms();
    void previewModeLoopsWithThePauseSum();
};

void TestSignPreview::textItemEffects_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("text2");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("interval");

    // Every row passes the same arguments and expects a 57 ms interval. Only codes 3 and 4 on a
    // non-text2 item use the scroll timer; any other code, including unknown 9, stands still on
    // the Clock timer.
    QTest::newRow("1 still") << 1 << false << int(SignPreview::Timer::Clock) << 57;
    QTest::newRow("2 blink") << 2 << false << int(SignPreview::Timer::Clock) << 57;
    QTest::newRow("3 scroll left") << 3 << false << int(SignPreview::Timer::TextScroll) << 57;
    QTest::newRow("4 scroll right") << 4 << false << int(SignPreview::Timer::TextScroll) << 57;
    QTest::newRow("3 on text2 stands still") << 3 << true << int(SignPreview::Timer::Clock) << 57;
    QTest::newRow("unknown 9 stands still") << 9 << false << int(SignPreview::Timer::Clock) << 57;
}

void TestSignPreview::textItemEffects()
{
    QFETCH(int, effect);
    QFETCH(bool, text2);
    QFETCH(int, timer);
    QFETCH(int, interval);

    QTemporaryDir dir;
    const PreviewPicture picture = framedPicture(70);
    const QString path = writeBitmap(dir, picture);
    QVERIFY(!path.isEmpty());

    SignPreview preview;
    QString error;
    preview.previewTextItem(effect, path, 1, 3, text2, 0, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(int(preview.activeTimer()), timer);
    QCOMPARE(preview.intervalMs(), interval);

    // One tick at 57 ms. A still item shows picture columns 0..47. A scroll is checked by a single
    // top-row dot at its entry edge: 44 for code 3 and 1 for code 4.
    preview.tick(57);
    const bool scrolls = preview.activeTimer() == SignPreview::Timer::TextScroll;
    if (!scrolls) // the first 48 columns from column 0, still or blinking on
        QCOMPARE(preview.view().windowText(),
                 PreviewFixture::windowText([&](int c, int r) { return picture.cell(r, c); }));
    else // the first columns of the whole picture enter at one edge
        QCOMPARE(preview.view().isLit(effect == 3 ? 44 : 1, LedView::kWindowTop), true);
}

void TestSignPreview::unreadableBitmapPreviewsEmpty_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QByteArray>("content"); // empty: no file

    for (int effect : {1, 2, 3, 4}) {
        QTest::newRow(qPrintable(QString("missing, effect %1").arg(effect))) << effect << QByteArray();
        // The junk begins like a BMP file but is far too short to be one.
        QTest::newRow(qPrintable(QString("garbage, effect %1").arg(effect))) << effect << QByteArray("BM\x01\x02junk");
    }
}

void TestSignPreview::unreadableBitmapPreviewsEmpty()
{
    QFETCH(int, effect);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    const QString path = dir.filePath("XA0_1.bmp");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    SignPreview preview;
    // Inversion is switched off so a failed load must leave every window dot dark. The error must
    // name the file, and 60 ticks 19 ms apart must never light anything, for any of the four
    // effects.
    preview.view().setInvert(false);
    QString error;
    preview.previewTextItem(effect, path, 1, 1, false, 0, &error);
    QVERIFY(error.contains("XA0_1.bmp"));
    const QString empty = PreviewFixture::windowText([](int, int) { return false; });
    for (int t = 1; t <= 60; ++t) {
        preview.tick(t * 19);
        QCOMPARE(preview.view().windowText(), empty);
    }
}

void TestSignPreview::scrollOfA96DotTextStartsOverAtThe73rdTick()
{
    QTemporaryDir dir;
    const PreviewPicture picture = framedPicture(96);
    const QString path = writeBitmap(dir, picture);
    SignPreview preview;
    preview.previewTextItem(3, path, 1, 1, false, 0);

    // In at the right: the first tick shows picture columns 0 and 1 at 44 and 45.
    QVERIFY(!preview.tick(0));
    QCOMPARE(preview.view().windowText(),
             PreviewFixture::windowText([&](int c, int r) { return (c == 44 || c == 45) && picture.cell(r, c - 44); }));
    for (int n = 2; n <= 72; ++n)
        QVERIFY2(!preview.tick(0), qPrintable(QString("tick %1").arg(n)));
    QCOMPARE(preview.scroll().stepCounter(), 144);
    // Out at the left: the last column left on the 72nd tick.
    QCOMPARE(PreviewFixture::windowLight(preview.view()), 0);
    QVERIFY(preview.tick(0));
    QCOMPARE(preview.scroll().stepCounter(), 0);
}

void TestSignPreview::clockPictureStandsCentredAtItsHold_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("holdStep");

    QTest::newRow("code 3") << 3 << 42;
    QTest::newRow("code 4") << 4 << 44;
}

void TestSignPreview::clockPictureStandsCentredAtItsHold()
{
    QFETCH(int, code);
    QFETCH(int, holdStep);

    // The clock picture comes in as an image composed elsewhere.
    const PreviewPicture framed = framedPicture(40);
    QImage image(40, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 40; ++c)
            if (framed.cell(r, c))
                image.setPixel(c, r, qRgb(255, 0, 0));
    const PreviewPicture picture = PreviewPicture::fromImage(image);
    SignPreview preview;
    // The composed picture goes straight to startEffect, skipping the bitmap file. With these
    // arguments the interval is 38 ms.
    preview.startEffect(picture, code, 1, 2, EffectTable::Timer::Clock, 0);
    QCOMPARE(preview.intervalMs(), 38);
    // Ticks continue while entering, bounded at 100. The step counter where entering stops differs
    // by code, 42 for 3 and 44 for 4, yet both codes end with the 40-dot picture at columns 4..43.
    // The second comparison confirms that the fixture's centredText agrees with the hand-built
    // expectation.
    for (int t = 0; t < 100 && preview.engine().phase() == EffectEngine::Entering; ++t)
        preview.tick(0);
    QCOMPARE(preview.engine().stepCounter(), holdStep);
    const QString expected =
        PreviewFixture::windowText([&](int c, int r) { return c >= 4 && c <= 43 && picture.cell(r, c - 4); });
    QCOMPARE(preview.view().windowText(), expected);
    QCOMPARE(preview.view().windowText(), PreviewFixture::centredText(framed));
}

void TestSignPreview::invertedStillTextAndArms()
{
    QTemporaryDir dir;
    // A single stroke in column 2, rows 3..12, is written into a 12-row bitmap, so only rows 3..11
    // survive. Inverted, the window rows 16..31 are lit everywhere except those dots, and both
    // arms show the emblem's inverse, since clear() runs before loading.
    PreviewPicture letters(20);
    for (int r = 3; r < 13; ++r)
        letters.setCell(r, 2, true);
    const QString path = writeBitmap(dir, letters, 12); // shorter than the window too
    SignPreview preview;
    preview.view().setCrossOption(true);
    preview.view().setInvert(true);
    preview.clear();
    preview.previewTextItem(1, path, 1, 1, false, 0);

    const LedView& view = preview.view();
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 48; ++c) {
            const bool letter = c == 2 && r >= 3 && r < 12;
            QVERIFY2(view.isLit(c, 16 + r) == !letter, qPrintable(view.windowText()));
        }
    }
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            QCOMPARE(view.isLit(16 + c, r), !LedView::emblemDot(c, r));
            QCOMPARE(view.isLit(16 + c, 32 + r), !LedView::emblemDot(c, r));
        }
    }
}

// Three items: a scroll that ends on its own, and two still items whose pause
// codes the pause timer counts. The pause sum is not reset when a run ends.
void TestSignPreview::previewModeLoopsWithThePauseSum()
{
    // pauseTick returns false before enter(). Each loop pass is one simulated second, and a cycle
    // takes 10 + 2 + 6 seconds, so pause codes 5, 1 and 3 hold their items for two seconds per
    // code. One more tick after the loop leaves a 1000 ms sum, and leave() then enter() resets it
    // to 0. nextPosition wraps 44 of 45 to 0, maps -1 to 0, and gives -1 for an empty program.
    PreviewMode mode;
    QVERIFY(!mode.pauseTick(5));
    mode.enter();
    const int pauseCodes[] = {5, 1, 3};
    int position = 0;
    QList<int> shown{position};
    int seconds = 0;
    for (; seconds < 60 && shown.size() < 7; ++seconds) {
        if (mode.pauseTick(pauseCodes[position])) {
            position = PreviewMode::nextPosition(position, 3);
            shown << position;
        }
    }
    QCOMPARE(shown, QList<int>({0, 1, 2, 0, 1, 2, 0}));
    QCOMPARE(seconds, 10 + 2 + 6 + 10 + 2 + 6);

    mode.pauseTick(5);
    QCOMPARE(mode.pauseSumMs(), 1000);
    mode.leave();
    QVERIFY(!mode.isActive());
    mode.enter();
    QCOMPARE(mode.pauseSumMs(), 0);
    QCOMPARE(PreviewMode::nextPosition(0, 0), -1);
    QCOMPARE(PreviewMode::nextPosition(44, 45), 0);
    QCOMPARE(PreviewMode::nextPosition(-1, 3), 0);
}

QTEST_GUILESS_MAIN(TestSignPreview)
#include "TestSignPreview.moc"
