/*
 * Checks the LED view's text dumps. After clear(), the 48 by 48 grid shows blank corners and
 * dotted regions, and with the cross option it shows the emblem in the top and bottom arms, each
 * flipped by invert. Other checks cover the emblem's own 16 by 16 pattern and where still pictures
 * land when centred or drawn from column 0. Each expected dump is built independently, dot by dot,
 * and compared with toText() or windowText().
 */
#include "LedView.h"
#include "PreviewFixture.h"

#include <QtTest>

class TestLedView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clearedViewShowsRegionsAndArms_data();
    void clearedViewShowsRegionsAndArms();
    void emblemIsATwoDotOutlineOfAPlus();
    void stillDrawing_data();
    void stillDrawing();
};

void TestLedView::clearedViewShowsRegionsAndArms_data()
{
    QTest::addColumn<bool>("cross");
    QTest::addColumn<bool>("invert");

    QTest::newRow("plain") << false << false;
    QTest::newRow("cross") << true << false;
    QTest::newRow("inverted") << false << true;
    QTest::newRow("cross, inverted") << true << true;
}

void TestLedView::clearedViewShowsRegionsAndArms()
{
    QFETCH(bool, cross);
    QFETCH(bool, invert);

    LedView view;
    view.setCrossOption(cross);
    view.setInvert(invert);
    view.clear();
    // SkipEmptyParts drops any empty piece, such as one after a trailing newline, so only the 48
    // dot rows are counted.
    const QStringList rows = view.toText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 48);
    for (int r = 0; r < 48; ++r) {
        for (int c = 0; c < 48; ++c) {
            // The four 16 by 16 corners lie outside both the middle columns and the middle rows;
            // they print as spaces whatever the options.
            const bool corner = (c < 16 || c >= 32) && (r < 16 || r >= 32);
            QChar expected = QLatin1Char('.');
            // Rows 0..15 and 32..47 are the arms: column c maps to emblem column c - 16 and row r
            // to r % 16, so both arms show the same emblem, and XOR with invert flips every arm
            // dot. The middle rows 16..31 stay '.' even when inverted.
            if (corner)
                expected = QLatin1Char(' ');
            else if (r < 16 || r >= 32)
                expected =
                    ((cross && LedView::emblemDot(c - 16, r % 16)) != invert) ? QLatin1Char('#') : QLatin1Char('.');
            QVERIFY2(rows[r][c] == expected, qPrintable(QString("dot %1,%2:\n%3").arg(c).arg(r).arg(view.toText())));
        }
    }
}

void TestLedView::emblemIsATwoDotOutlineOfAPlus()
{
    const QStringList expected = {
        "....########....", "....########....", "....##....##....", "....##....##....",
        "######....######", "######....######", "##............##", "##............##",
        "##............##", "##............##", "######....######", "######....######",
        "....##....##....", "....##....##....", "....########....", "....########....",
    };
    QStringList emblem;
    for (int r = 0; r < 16; ++r) {
        QString row;
        for (int c = 0; c < 16; ++c)
            row += LedView::emblemDot(c, r) ? QLatin1Char('#') : QLatin1Char('.');
        emblem << row;
    }
    QCOMPARE(emblem, expected);
}

void TestLedView::stillDrawing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<int>("offset"); // display column of picture column 0

    // The centred offset is (48 - width) / 2 with C++ truncation toward zero. So 40 gives 4, 5
    // gives 43 / 2 = 21, 61 gives -13 / 2 = -6, and 62 gives -14 / 2 = -7.
    QTest::newRow("40 centred") << 40 << true << false << 4;
    QTest::newRow("32 centred") << 32 << true << false << 8;
    QTest::newRow("odd 5 centred") << 5 << true << false << 21;
    QTest::newRow("61 centred shows the middle") << 61 << true << false << -6;
    QTest::newRow("62 centred truncates towards zero") << 62 << true << false << -7;
    QTest::newRow("40 from column 0") << 40 << false << false << 0;
    QTest::newRow("96 from column 0") << 96 << false << false << 0;
    QTest::newRow("inverted: dark letters on a lit window") << 40 << true << true << 4;
}

void TestLedView::stillDrawing()
{
    QFETCH(int, width);
    QFETCH(bool, centred);
    QFETCH(bool, invert);
    QFETCH(int, offset);

    const PreviewPicture picture = PreviewFixture::framedPicture(width);
    LedView view;
    view.setInvert(invert);
    if (centred)
        view.drawCentred(picture);
    else
        view.drawFromColumnZero(picture);
    // Each window dot reads picture column c - offset. A negative offset therefore shows the
    // picture's middle, and a 96-wide picture drawn from column 0 is cut after column 47. XOR with
    // invert flips every dot.
    const QString expected =
        PreviewFixture::windowText([&](int c, int r) { return picture.cell(r, c - offset) != invert; });
    QCOMPARE(view.windowText(), expected);
}

QTEST_GUILESS_MAIN(TestLedView)
#include "TestLedView.moc"
