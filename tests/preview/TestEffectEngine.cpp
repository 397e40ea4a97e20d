#include "EffectEngine.h"
#include "PreviewFixture.h"

#include <QtTest>

using PreviewFixture::centredText;
using PreviewFixture::framedPicture;
using PreviewFixture::windowLight;

class TestEffectEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runEntersHoldsAndLeaves_data();
    void runEntersHoldsAndLeaves();
    void stillAndUnknownCodesHoldForThePause_data();
    void stillAndUnknownCodesHoldForThePause();
    void blinkAlternatesUntilThePause();
    void intervalFactors_data();
    void intervalFactors();
};

void TestEffectEngine::runEntersHoldsAndLeaves_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<int>("ticksIn");  // ticks until the hold begins
    QTest::addColumn<int>("holdStep"); // the step counter at the hold
    QTest::addColumn<int>("ticksOut"); // drawing ticks after the hold until the end

    QTest::newRow("clock 3 (mode 0)") << 3 << false << 21 << 42 << 24;
    QTest::newRow("clock 4 (mode 1)") << 4 << false << 22 << 44 << 23;
    QTest::newRow("clock 5 (mode 2)") << 5 << false << 16 << 16 << 17;
    QTest::newRow("clock 6 (mode 3)") << 6 << false << 16 << 16 << 17;
    QTest::newRow("clock 7 (mode 4)") << 7 << false << 24 << 24 << 24;
    QTest::newRow("clock 8 (mode 5)") << 8 << false << 20 << 20 << 28;
    QTest::newRow("clock 9 (mode 6)") << 9 << false << 16 << 16 << 17;
    QTest::newRow("clock 10 (mode 7)") << 10 << false << 16 << 16 << 17;
    QTest::newRow("clock 11 (mode 8)") << 11 << false << 16 << 16 << 17;
    QTest::newRow("clock 12 (mode 9)") << 12 << false << 16 << 16 << 17;
    QTest::newRow("clock 13 (bands right)") << 13 << false << 80 << 80 << 80;
    QTest::newRow("clock 14 (bands left)") << 14 << false << 80 << 80 << 80;
    QTest::newRow("clock 15 (mode 13)") << 15 << false << 8 << 8 << 8;
    QTest::newRow("clock 16 (fade)") << 16 << false << 17 << 0 << 17;
    QTest::newRow("clock 18 (mode 14)") << 18 << false << 48 << 48 << 49;
    QTest::newRow("temperature 3") << 3 << true << 19 << 38 << 22;
    QTest::newRow("temperature 4") << 4 << true << 20 << 40 << 21;
    QTest::newRow("temperature 5") << 5 << true << 16 << 16 << 17;
    QTest::newRow("temperature 7") << 7 << true << 24 << 24 << 24;
    QTest::newRow("temperature 8") << 8 << true << 16 << 16 << 32;
    QTest::newRow("temperature 10") << 10 << true << 16 << 16 << 17;
    QTest::newRow("temperature 11") << 11 << true << 16 << 16 << 17;
    QTest::newRow("temperature 13") << 13 << true << 64 << 64 << 64;
    QTest::newRow("temperature 14") << 14 << true << 64 << 64 << 64;
    QTest::newRow("temperature 18") << 18 << true << 32 << 32 << 33;
}

// Frame by frame: the picture enters, stands centred (clock on columns 4 to
// 43, temperature on 8 to 39) for exactly the pause, leaves without ever
// gaining light (no repeated edge), and the window is empty when the run ends.
void TestEffectEngine::runEntersHoldsAndLeaves()
{
    QFETCH(int, code);
    QFETCH(bool, temperature);
    QFETCH(int, ticksIn);
    QFETCH(int, holdStep);
    QFETCH(int, ticksOut);

    const PreviewPicture picture = framedPicture(temperature ? 32 : 40);
    const auto timer = temperature ? EffectTable::Timer::Temperature : EffectTable::Timer::Clock;
    const int pauseCode = 3;
    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    engine.start(picture, code, pauseCode, timer, 0, &view, &buffer);
    QCOMPARE(engine.pauseMs(), 6000);

    qint64 now = 100;
    for (int t = 1; t <= ticksIn; ++t) {
        QCOMPARE(engine.phase(), EffectEngine::Entering);
        QVERIFY2(!engine.tick(now, &view, &buffer), qPrintable(QString("entering tick %1").arg(t)));
    }
    QCOMPARE(engine.phase(), EffectEngine::Holding);
    if (code != 16)
        QCOMPARE(engine.stepCounter(), holdStep);
    const QString held = view.windowText();
    QCOMPARE(held, centredText(picture));

    // The hold lasts the pause from the tick that began it, drawing nothing.
    QVERIFY(!engine.tick(now + 5999, &view, &buffer));
    QCOMPARE(engine.phase(), EffectEngine::Holding);
    QVERIFY(!engine.tick(now + 6000, &view, &buffer));
    QCOMPARE(engine.phase(), EffectEngine::Leaving);
    QCOMPARE(view.windowText(), held);

    now += 6000;
    int light = windowLight(view);
    for (int t = 1; t <= ticksOut; ++t) {
        const bool ended = engine.tick(now, &view, &buffer);
        QVERIFY2(ended == (t == ticksOut), qPrintable(QString("leaving tick %1").arg(t)));
        const int nowLight = windowLight(view);
        QVERIFY2(nowLight <= light,
                 qPrintable(QString("leaving tick %1 gained light:\n%2").arg(t).arg(view.windowText())));
        light = nowLight;
    }
    QCOMPARE(light, 0);
    QCOMPARE(engine.stepCounter(), 0);
    QCOMPARE(engine.phase(), EffectEngine::Entering);

    // It starts over: the next run holds after as many ticks again.
    for (int t = 1; t <= ticksIn; ++t)
        engine.tick(now, &view, &buffer);
    QCOMPARE(engine.phase(), EffectEngine::Holding);
    QCOMPARE(view.windowText(), held);
}

void TestEffectEngine::stillAndUnknownCodesHoldForThePause_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("width");

    QTest::newRow("1, narrow") << 1 << 40;
    QTest::newRow("1, wider than the window") << 1 << 61;
    QTest::newRow("1, one column") << 1 << 1;
    QTest::newRow("unknown 0") << 0 << 40;
    QTest::newRow("unknown 17") << 17 << 40;
    QTest::newRow("unknown 255") << 255 << 40;
}

void TestEffectEngine::stillAndUnknownCodesHoldForThePause()
{
    QFETCH(int, code);
    QFETCH(int, width);

    const PreviewPicture picture = framedPicture(width);
    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    engine.start(picture, code, 1, EffectTable::Timer::Clock, 1000, &view, &buffer);
    QCOMPARE(view.windowText(), centredText(picture));
    QVERIFY(!engine.tick(2999, &view, &buffer));
    QVERIFY(engine.tick(3000, &view, &buffer));
    QVERIFY(!engine.tick(3019, &view, &buffer));
    QVERIFY(engine.tick(5000, &view, &buffer));
    QCOMPARE(view.windowText(), centredText(picture));
}

void TestEffectEngine::blinkAlternatesUntilThePause()
{
    const PreviewPicture picture = framedPicture(48);
    const QString empty = PreviewFixture::windowText([](int, int) { return false; });
    const QString lit = PreviewFixture::windowText([](int, int) { return true; });
    for (const bool invert : {false, true}) {
        LedView view;
        view.setInvert(invert);
        DisplayBuffer buffer;
        EffectEngine engine;
        engine.start(picture, 2, 1, EffectTable::Timer::Clock, 0, &view, &buffer);
        QVERIFY(!engine.tick(19, &view, &buffer));
        const QString shown = view.windowText();
        QVERIFY(shown != empty && shown != lit);
        QVERIFY(!engine.tick(38, &view, &buffer));
        QCOMPARE(view.windowText(), invert ? lit : empty);
        QVERIFY(!engine.tick(57, &view, &buffer));
        QCOMPARE(view.windowText(), shown);
        QVERIFY(engine.tick(2000, &view, &buffer));
        QVERIFY(!engine.tick(2019, &view, &buffer));
    }
}

void TestEffectEngine::intervalFactors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("factor");

    for (int code : {1, 2, 3, 4, 15, 16, 99})
        QTest::newRow(qPrintable(QString::number(code))) << code << 19;
    for (int code = 5; code <= 12; ++code)
        QTest::newRow(qPrintable(QString::number(code))) << code << 10;
    for (int code : {13, 14, 18})
        QTest::newRow(qPrintable(QString::number(code))) << code << 5;
}

void TestEffectEngine::intervalFactors()
{
    QFETCH(int, code);
    QFETCH(int, factor);
    QCOMPARE(EffectTable::entry(code, EffectTable::Timer::Clock, 40).factor, factor);
    QCOMPARE(EffectTable::entry(code, EffectTable::Timer::Temperature, 32).factor, factor);
}

QTEST_GUILESS_MAIN(TestEffectEngine)
#include "TestEffectEngine.moc"
