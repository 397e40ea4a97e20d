// The preview an item starts: which picture, which timer, and where it
// stands in the window, for every kind of item.

#include "ItemPreview.h"
#include "SignPreview.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A fixed moment handed to every start call, so pictures built from the time don't depend on when
// the tests run.
const QDateTime kNow(QDate(2026, 3, 7), QTime(9, 5));

// The builder keeps the high nibble of showlab_1 in showlab and sets its low nibble to 1:
// showlab_1 32 (0x20) gives showlab 0x21, and 64 gives 0x41. One effect code serves both entering
// and leaving, with speed 3 and pause code 5.
TheAnimationItem clockItem(int showlab_1, int effect)
{
    TheAnimationItem item;
    item.nameint = KindCode::kClock;
    item.showlab = quint8((showlab_1 & 0xF0) | 1);
    item.showlab_1 = quint8(showlab_1);
    item.inmodeint = item.outmodeint = quint8(effect);
    item.inspeed = 3;
    item.stoptime = 5;
    return item;
}

// Whether any dot of the window is lit in columns [first, last].
bool litIn(const LedView& view, int first, int last)
{
    // Only the window's rows are scanned, from kWindowTop for kWindowRows rows, so dots lit
    // outside those rows never count.
    for (int row = LedView::kWindowTop; row < LedView::kWindowTop + LedView::kWindowRows; ++row) {
        for (int column = first; column <= last; ++column) {
            if (view.isLit(column, row))
                return true;
        }
    }
    return false;
}

} // namespace

class TestItemPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSmallClockStandsCentred();
    void timers_data();
    void timers();
    void aTextWithoutItsBitmapShowsAnEmptyWindow();
};

void TestItemPreview::aSmallClockStandsCentred()
{
    SignPreview preview;
    QVERIFY(ItemPreview::start(preview, clockItem(32, 1), QString(), kNow, 0));
    // Until it holds: the clock picture, 40 dots wide, on columns 4 to 43.
    qint64 now = 0;
    // Ticks run on a virtual clock until the engine holds. The 200-tick bound ends an effect that
    // never holds instead of hanging the test. qMax(1, ...) keeps time moving even when
    // intervalMs() is 0.
    for (int i = 0; i < 200 && preview.engine().phase() != EffectEngine::Holding; ++i)
        preview.tick(now += qMax(1, preview.intervalMs()));
    // A 40-dot picture centred in 48 columns leaves (48 - 40) / 2 = 4 empty columns on each side,
    // so dots are lit within 4..43 and columns 0..3 and 44..47 stay dark.
    QVERIFY(litIn(preview.view(), 4, 43));
    QVERIFY(!litIn(preview.view(), 0, 3));
    QVERIFY(!litIn(preview.view(), 44, 47));
}

// Each row pairs a kind code and a showlab_1 size with an effect, then expects whether start()
// succeeds and which timer runs. The size alone can pick the scroll timer, as the 64 clock row
// with effect 1 shows.
void TestItemPreview::timers_data()
{
    QTest::addColumn<int>("nameint");
    QTest::addColumn<int>("showlab_1");
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("timer");
    QTest::newRow("small clock, effect 3")
        << int(KindCode::kClock) << 32 << 3 << true << int(SignPreview::Timer::Clock);
    QTest::newRow("large clock scrolls even with effect 1")
        << int(KindCode::kClock) << 64 << 1 << true << int(SignPreview::Timer::TextScroll);
    QTest::newRow("medium temperature") << int(KindCode::kTemperature) << 48 << 3 << true
                                        << int(SignPreview::Timer::Temperature);
    QTest::newRow("moving date scrolls") << int(KindCode::kDate) << 48 << 3 << true
                                         << int(SignPreview::Timer::TextScroll);
    QTest::newRow("animation without a library: dark, still") << 5 << 0 << 0 << true << int(SignPreview::Timer::None);
    QTest::newRow("no kind: no preview") << 220 << 0 << 0 << false << int(SignPreview::Timer::None);
}

void TestItemPreview::timers()
{
    QFETCH(int, nameint);
    QFETCH(int, showlab_1);
    QFETCH(int, effect);
    QFETCH(bool, started);
    QFETCH(int, timer);
    // The clock builder supplies the size, effect, speed and pause fields, and the kind code is
    // then overwritten, so every row shares the same speed and pause.
    TheAnimationItem item = clockItem(showlab_1, effect);
    item.nameint = quint8(nameint);
    SignPreview preview;
    QCOMPARE(ItemPreview::start(preview, item, QString(), kNow, 0), started);
    QCOMPARE(int(preview.activeTimer()), timer);
}

void TestItemPreview::aTextWithoutItsBitmapShowsAnEmptyWindow()
{
    // An empty temporary folder serves as the home directory, so the bitmap named by dirstr cannot
    // be found there.
    QTemporaryDir home;
    TheAnimationItem item;
    item.nameint = KindCode::kText;
    item.inmodeint = 1;
    item.stoptime = 5;
    item.dirstr = QStringLiteral("Texte.0_0.bmp");
    SignPreview preview;
    QString error;
    // start() still succeeds without the bitmap. The missing file is reported only through the
    // error string, which must name it, and the window is left dark.
    QVERIFY(ItemPreview::start(preview, item, home.path(), kNow, 0, &error));
    QVERIFY2(error.contains(QStringLiteral("Texte.0_0")), qPrintable(error));
    QVERIFY(!litIn(preview.view(), 0, 47));
    // Inverted, the same empty window is lit.
    item.fontbold = 16;
    QVERIFY(ItemPreview::start(preview, item, home.path(), kNow, 0, &error));
    QVERIFY(preview.view().isLit(0, LedView::kWindowTop));
}

QTEST_GUILESS_MAIN(TestItemPreview)
#include "TestItemPreview.moc"
