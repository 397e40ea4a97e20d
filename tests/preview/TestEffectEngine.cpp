/*
 * Drives EffectEngine tick by tick against an LedView and a DisplayBuffer, comparing each frame,
 * as window text from PreviewFixture, with what it should show. Every test calls start with a
 * picture, an effect code, a pause code, a timer kind and a start time in milliseconds. It then
 * calls tick(now, ...), which returns true only on the call that ends a run. The phase runs
 * Entering, Holding, Leaving and back to Entering. The step counter and band bounds are checked,
 * and so are the interval factors from EffectTable::entry.
 */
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
    void shiftedFrames_data();
    void shiftedFrames();
    void revealedAreas_data();
    void revealedAreas();
    void bandsMove_data();
    void bandsMove();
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

    // Clock 3 reaches the hold after 21 ticks with the step counter at 42, two steps per entering
    // tick on average; rows whose counter equals their tick count advance one step per tick.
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
    // The fade's holdStep of 0 is never compared, because the test skips the step counter check
    // for code 16.
    QTest::newRow("clock 16 (fade)") << 16 << false << 17 << 0 << 17;
    QTest::newRow("clock 18 (mode 14)") << 18 << false << 48 << 48 << 49;
    // Temperature rows use a 32-column picture, so moving modes need fewer ticks: code 3 holds
    // after 19 ticks instead of 21, and bands 13 and 14 take 64 ticks for four bands instead of 80
    // for five.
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

    // A 40-column clock picture sits on window columns 4 to 43, and a 32-column temperature
    // picture on 8 to 39.
    const PreviewPicture picture = framedPicture(temperature ? 32 : 40);
    const auto timer = temperature ? EffectTable::Timer::Temperature : EffectTable::Timer::Clock;
    // Pause code 3 gives a 6000 ms pause; the other tests use pause code 1, which gives 2000 ms.
    const int pauseCode = 3;
    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    engine.start(picture, code, pauseCode, timer, 0, &view, &buffer);
    QCOMPARE(engine.pauseMs(), 6000);

    // Every entering tick passes the same time, so entering advances once per call and not with
    // elapsed time.
    qint64 now = 100;
    for (int t = 1; t <= ticksIn; ++t) {
        QCOMPARE(engine.phase(), EffectEngine::Entering);
        QVERIFY2(!engine.tick(now, &view, &buffer), qPrintable(QString("entering tick %1").arg(t)));
    }
    QCOMPARE(engine.phase(), EffectEngine::Holding);
    // Code 16 is left out because its step counter at the hold is not checked.
    if (code != 16)
        QCOMPARE(engine.stepCounter(), holdStep);
    const QString held = view.windowText();
    QCOMPARE(held, centredText(picture));

    // The hold lasts the pause from the tick that began it, drawing nothing.
    QVERIFY(!engine.tick(now + 5999, &view, &buffer));
    QCOMPARE(engine.phase(), EffectEngine::Holding);
    // The tick exactly 6000 ms after the hold began switches to Leaving but leaves the held frame
    // in place; leaving frames start with the next call.
    QVERIFY(!engine.tick(now + 6000, &view, &buffer));
    QCOMPARE(engine.phase(), EffectEngine::Leaving);
    QCOMPARE(view.windowText(), held);

    // Leaving ticks also share one timestamp, and only the last of exactly ticksOut calls may
    // return true.
    now += 6000;
    int light = windowLight(view);
    for (int t = 1; t <= ticksOut; ++t) {
        const bool ended = engine.tick(now, &view, &buffer);
        QVERIFY2(ended == (t == ticksOut), qPrintable(QString("leaving tick %1").arg(t)));
        const int nowLight = windowLight(view);
        // A repeated edge during leaving would light a cell again and raise the count, so light
        // may never rise from one tick to the next.
        QVERIFY2(nowLight <= light,
                 qPrintable(QString("leaving tick %1 gained light:\n%2").arg(t).arg(view.windowText())));
        light = nowLight;
    }
    // After the end the window is dark, the counter is back at 0 and the phase is Entering again,
    // all without another start call.
    QCOMPARE(light, 0);
    QCOMPARE(engine.stepCounter(), 0);
    QCOMPARE(engine.phase(), EffectEngine::Entering);

    // It starts over: the next run holds after as many ticks again.
    for (int t = 1; t <= ticksIn; ++t)
        engine.tick(now, &view, &buffer);
    QCOMPARE(engine.phase(), EffectEngine::Holding);
    QCOMPARE(view.windowText(), held);
}

void TestEffectEngine::shiftedFrames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<int>("ticks"); // entering ticks, or drawing ticks after the hold
    QTest::addColumn<int>("dx");    // the window shows picture dot (column - dx, row - dy)
    QTest::addColumn<int>("dy");

    // Clock code 3 moves two columns per tick: after 20 of its 21 entering ticks the picture sits
    // at dx 6, two columns right of its held place at 4. After 3 leaving ticks it sits at 4 - 6 =
    // -2.
    QTest::newRow("3 in") << 3 << false << 20 << 6 << 0;
    QTest::newRow("3 out") << 3 << true << 3 << -2 << 0;
    // Code 4 enters from the left over 22 ticks: after 5 ticks, 17 ticks times 2 columns remain,
    // so dx is 4 - 34 = -30.
    QTest::newRow("4 in") << 4 << false << 5 << -30 << 0;
    QTest::newRow("4 out, the left edge unlit") << 4 << true << 3 << 10 << 0;
    // Code 5 moves one row per tick over 16 ticks: after 5 ticks, 11 rows remain, so dy is -11
    // while dx stays at the held 4.
    QTest::newRow("5 in from the top") << 5 << false << 5 << 4 << -11;
    QTest::newRow("5 out, the top row unlit") << 5 << true << 5 << 4 << 5;
    QTest::newRow("6 in from the bottom") << 6 << false << 5 << 4 << 11;
    QTest::newRow("6 out, the bottom row unlit") << 6 << true << 5 << 4 << -5;
    // Diagonals combine both moves. Entering code 9 is 11 columns right of 4 (dx 15) and 11 rows
    // up after 5 ticks. Leaving, it has moved 5 each way (dx 9, dy -5).
    QTest::newRow("9 in down and left") << 9 << false << 5 << 15 << -11;
    QTest::newRow("9 out up and right") << 9 << true << 5 << 9 << -5;
    QTest::newRow("10 in up and left") << 10 << false << 5 << 15 << 11;
    QTest::newRow("10 out down and right") << 10 << true << 5 << 9 << 5;
    QTest::newRow("11 in down and right") << 11 << false << 5 << -7 << -11;
    QTest::newRow("11 out up and left") << 11 << true << 5 << -1 << -5;
    QTest::newRow("12 in up and right") << 12 << false << 5 << -7 << 11;
    QTest::newRow("12 out down and left") << 12 << true << 5 << -1 << 5;
}

// The moving modes show the picture shifted as a whole, cut where it has
// not entered yet or has left; a leaving picture takes unlit cells at the edge.
void TestEffectEngine::shiftedFrames()
{
    QFETCH(int, code);
    QFETCH(bool, leaving);
    QFETCH(int, ticks);
    QFETCH(int, dx);
    QFETCH(int, dy);

    const PreviewPicture picture = framedPicture(40);
    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    // Pause code 1 with start time 0 puts the end of the hold 2000 ms after the tick that began
    // it.
    engine.start(picture, code, 1, EffectTable::Timer::Clock, 0, &view, &buffer);
    if (leaving) {
        // The hold is reached by ticking at time 0, at most 100 times; the tick at 2000 ms then
        // turns the engine to Leaving without drawing.
        for (int t = 0; t < 100 && engine.phase() == EffectEngine::Entering; ++t)
            engine.tick(0, &view, &buffer);
        engine.tick(2000, &view, &buffer);
        QCOMPARE(engine.phase(), EffectEngine::Leaving);
    }
    for (int t = 0; t < ticks; ++t)
        engine.tick(2000, &view, &buffer);
    // The expected frame is the whole picture read at an offset, column minus dx and row minus dy.
    QCOMPARE(view.windowText(), PreviewFixture::windowText([&](int c, int r) { return picture.cell(r - dy, c - dx); }));
}

void TestEffectEngine::revealedAreas_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<int>("ticks");
    // Areas of the window, five numbers each: first and last column, first
    // and last row, and the display column of picture column 0 there; the
    // rest of the window is unlit.
    QTest::addColumn<QList<int>>("areas");

    // Code 7 after 5 ticks: window columns 0 to 4 show picture columns 15 to 19, and columns 43 to
    // 47 show 20 to 24. The left half (picture columns below 20) comes in from the left and the
    // right half from the right.
    QTest::newRow("7: the halves close in") << 7 << false << 5 << QList<int>{0, 4, 0, 15, -15, 43, 47, 0, 15, 23};
    // Code 8 shows the picture's outer columns first: 0 to 4 at window columns 19 to 23, and 35 to
    // 39 at 24 to 28.
    QTest::newRow("8: the picture opens from the middle")
        << 8 << false << 5 << QList<int>{19, 23, 0, 15, 19, 24, 28, 0, 15, -11};
    // Code 13 fills one row per tick in an 8-column band, here window columns 4 to 11, which are
    // picture columns 0 to 7.
    QTest::newRow("13: the first band fills row by row") << 13 << false << 3 << QList<int>{4, 11, 0, 2, 4};
    // After 20 ticks, 16 rows have filled the first band and the remaining 4 ticks have started
    // the second band at columns 12 to 19.
    QTest::newRow("13: the second band") << 13 << false << 20 << QList<int>{4, 11, 0, 15, 4, 12, 19, 0, 3, 4};
    QTest::newRow("14: bands from the right") << 14 << false << 20 << QList<int>{36, 43, 0, 15, 4, 28, 35, 0, 3, 4};
    QTest::newRow("14 temperature: four bands from the right")
        << 14 << true << 20 << QList<int>{32, 39, 0, 15, 8, 24, 31, 0, 3, 8};
    // Code 15 after 3 ticks lights rows 5 to 10 across all 48 columns, two rows per tick around
    // the middle.
    QTest::newRow("15: rows open from the middle") << 15 << false << 3 << QList<int>{0, 47, 5, 10, 4};
    // Code 18 reveals one window column per tick, starting from column 0 on the clock but from the
    // picture's first column 8 on the temperature picture.
    QTest::newRow("18: a wipe from the left") << 18 << false << 10 << QList<int>{0, 9, 0, 15, 4};
    QTest::newRow("18 temperature: a wipe over the picture") << 18 << true << 10 << QList<int>{8, 17, 0, 15, 8};
}

void TestEffectEngine::revealedAreas()
{
    QFETCH(int, code);
    QFETCH(bool, temperature);
    QFETCH(int, ticks);
    QFETCH(QList<int>, areas);

    const PreviewPicture picture = framedPicture(temperature ? 32 : 40);
    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    engine.start(picture, code, 1, temperature ? EffectTable::Timer::Temperature : EffectTable::Timer::Clock, 0, &view,
                 &buffer);
    for (int t = 0; t < ticks; ++t)
        engine.tick(0, &view, &buffer);
    QCOMPARE(view.windowText(), PreviewFixture::windowText([&](int c, int r) {
                 // Areas are tried in order and the first one that holds the cell decides it; a
                 // cell in no area must be unlit.
                 for (int i = 0; i + 4 < areas.size(); i += 5) {
                     if (c >= areas[i] && c <= areas[i + 1] && r >= areas[i + 2] && r <= areas[i + 3])
                         return picture.cell(r, c - areas[i + 4]);
                 }
                 return false;
             }));
}

void TestEffectEngine::bandsMove_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<QList<int>>("firsts"); // the band's first column after 0, 16, 32, ... steps, in and out

    // The firsts are picture columns: the band at 8 is drawn on window columns 12 to 19 for the
    // clock. The clock has five bands and the temperature four, and leaving walks them in the same
    // order as entering.
    QTest::newRow("13 clock") << 13 << false << QList<int>{0, 8, 16, 24, 32, 0, 8, 16, 24, 32};
    QTest::newRow("14 clock") << 14 << false << QList<int>{32, 24, 16, 8, 0, 32, 24, 16, 8, 0};
    QTest::newRow("13 temperature") << 13 << true << QList<int>{0, 8, 16, 24, 0, 8, 16, 24};
    QTest::newRow("14 temperature") << 14 << true << QList<int>{24, 16, 8, 0, 24, 16, 8, 0};
}

void TestEffectEngine::bandsMove()
{
    QFETCH(int, code);
    QFETCH(bool, temperature);
    QFETCH(QList<int>, firsts);

    LedView view;
    DisplayBuffer buffer;
    EffectEngine engine;
    // Pause code 1 with ticks 1000 ms apart lets the hold pass within a few ticks.
    engine.start(framedPicture(temperature ? 32 : 40), code, 1,
                 temperature ? EffectTable::Timer::Temperature : EffectTable::Timer::Clock, 0, &view, &buffer);
    QList<int> seen;
    for (int t = 0; t < 400 && seen.size() < firsts.size(); ++t) {
        // Each band takes 16 steps, one per row, so a multiple of 16 marks a new band. Holding is
        // skipped because its counter (80 or 64) is a multiple of 16 as well.
        if (engine.phase() != EffectEngine::Holding && engine.stepCounter() % 16 == 0) {
            seen << engine.bandFirst();
            // Every band is 8 columns wide, whichever way it moves.
            QCOMPARE(engine.bandLast(), engine.bandFirst() + 7);
        }
        engine.tick(t * 1000, &view, &buffer);
    }
    QCOMPARE(seen, firsts);

    // Restarting the same engine with code 5 shows that a non-band mode reports -1.
    engine.start(framedPicture(40), 5, 1, EffectTable::Timer::Clock, 0, &view, &buffer);
    QCOMPARE(engine.bandFirst(), -1);
}

void TestEffectEngine::stillAndUnknownCodesHoldForThePause_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("width");

    QTest::newRow("1, narrow") << 1 << 40;
    // A picture wider than the 48-column window and a one-column picture must both show as
    // centredText places them.
    QTest::newRow("1, wider than the window") << 1 << 61;
    QTest::newRow("1, one column") << 1 << 1;
    // Unknown codes, 0 and those past 18 included, behave exactly like code 1.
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
    // Started at 1000 ms with pause code 1, the centred picture is drawn by start itself, with no
    // entering ticks.
    engine.start(picture, code, 1, EffectTable::Timer::Clock, 1000, &view, &buffer);
    QCOMPARE(view.windowText(), centredText(picture));
    // The run ends 2000 ms after start, so 2999 does not end it and 3000 does. The next pause
    // counts from 3000, so 3019 does not end it and 5000 does.
    QVERIFY(!engine.tick(2999, &view, &buffer));
    QVERIFY(engine.tick(3000, &view, &buffer));
    QVERIFY(!engine.tick(3019, &view, &buffer));
    QVERIFY(engine.tick(5000, &view, &buffer));
    QCOMPARE(view.windowText(), centredText(picture));
}

void TestEffectEngine::blinkAlternatesUntilThePause()
{
    // A 48-column picture fills the window, so any frame of it differs from both an all-dark and
    // an all-lit window.
    const PreviewPicture picture = framedPicture(48);
    const QString empty = PreviewFixture::windowText([](int, int) { return false; });
    const QString lit = PreviewFixture::windowText([](int, int) { return true; });
    for (const bool invert : {false, true}) {
        LedView view;
        // With invert set, the dark half of the blink shows as a fully lit window.
        view.setInvert(invert);
        DisplayBuffer buffer;
        EffectEngine engine;
        engine.start(picture, 2, 1, EffectTable::Timer::Clock, 0, &view, &buffer);
        // Ticks 19 ms apart alternate picture, dark and picture. The tick at 2000 ms ends the run
        // one pause after start at 0, and the next pause counts from there.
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

    // Unknown code 99 shares factor 19 with codes 1 to 4, 15 and 16.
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
    // The factor depends only on the code: it is the same for both timers and for widths 40 and
    // 32.
    QCOMPARE(EffectTable::entry(code, EffectTable::Timer::Clock, 40).factor, factor);
    QCOMPARE(EffectTable::entry(code, EffectTable::Timer::Temperature, 32).factor, factor);
}

QTEST_GUILESS_MAIN(TestEffectEngine)
#include "TestEffectEngine.moc"
