// The preview played on a virtual clock: preview mode's timeline over a
// program, and the GIF made of it, read back frame by frame.

#include "GifSavePlace.h"
#include "IniFile.h"
#include "LedImage.h"
#include "LedView.h"
#include "PreviewExport.h"
#include "PreviewRecorder.h"
#include "SignPreview.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(9, 5));

TheAnimationItem clockItem(int effect, int speed, int pause)
{
    TheAnimationItem item;
    item.nameint = KindCode::kClock;
    item.showlab = 1;
    item.showlab_1 = 32; // small
    item.inmodeint = item.outmodeint = quint8(effect);
    item.inspeed = quint8(speed);
    item.stoptime = quint8(pause);
    return item;
}

// A text item whose bitmap was never rendered: an empty 48-dot picture.
TheAnimationItem unrenderedText(int effect, int speed, int pause)
{
    TheAnimationItem item = clockItem(effect, speed, pause);
    item.nameint = KindCode::kText;
    item.dirstr = QStringLiteral("never-rendered");
    return item;
}

struct Frame
{
    QImage image;
    qint64 atMs;
};

// The model's frames, a frame replaced by one at the same time left out:
// it was never on the screen.
QVector<Frame> modelFrames(const QVector<TheAnimationItem>& items, const QString& home, qint64* end)
{
    QVector<Frame> frames;
    *end = PreviewRecorder::recordProgram(items, home, kNow, [&](const SignPreview& preview, qint64 at) {
        if (!frames.isEmpty() && frames.last().atMs == at)
            frames.removeLast();
        frames.append({LedImage::draw(preview.view()), at});
    });
    return frames;
}

QVector<QPair<QImage, int>> readGif(const QString& path)
{
    QVector<QPair<QImage, int>> frames;
    QImageReader reader(path, "gif");
    for (QImage image = reader.read(); !image.isNull(); image = reader.read())
        frames.append({image.convertToFormat(QImage::Format_RGB32), reader.nextImageDelay()});
    return frames;
}

} // namespace

class TestPreviewExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewModeMovesOnByPauseOrByTheEndOfARun();
    void anItemRunsOnceAndStandsForItsLastTick();
    void everyTickGifHoldsTheModelFrames();
    void defaultGifKeepsAFrameEveryTwentyMilliseconds();
    void aStillItemAfterFastTicksStandsAsItself();
    void refusals_data();
    void refusals();
    void aCutRecordingKnowsHowLongTheWholePlays();
    void lengthText_data();
    void lengthText();
    void gifSavePlace_data();
    void gifSavePlace();
};

void TestPreviewExport::previewModeMovesOnByPauseOrByTheEndOfARun()
{
    // A still clock with pause code 5 waits for the pause timer (10 s); the
    // empty text scrolls its 48 dots out in 49 ticks of 19 ms and moves on
    // by itself; the pause sum is not reset then, so the last item, a
    // static date with pause code 0 and no timer, gives way at the next
    // pause tick.
    TheAnimationItem date = clockItem(1, 1, 0);
    date.nameint = KindCode::kDate;
    date.Check_BB = 1;
    const QVector<TheAnimationItem> items = {clockItem(1, 1, 5), unrenderedText(3, 1, 5), date};
    QVector<qint64> times;
    QStringList windows;
    const qint64 end =
        PreviewRecorder::recordProgram(items, QString(), kNow, [&](const SignPreview& preview, qint64 at) {
            times << at;
            windows << preview.view().windowText();
        });
    QCOMPARE(end, 11000);
    const int clockTicks = 10000 / 19;
    QCOMPARE(times.size(), 1 + clockTicks + 1 + 49 + 1);
    QCOMPARE(times.at(clockTicks), qint64(clockTicks * 19));
    QCOMPARE(times.at(clockTicks + 1), 10000); // the scroll loads
    QCOMPARE(times.last(), 10931);             // the date loads as the scroll ends
    QVERIFY(windows.first().contains(QLatin1Char('#')));
    QVERIFY(!windows.at(clockTicks + 1).contains(QLatin1Char('#')));
    QVERIFY(windows.last().contains(QLatin1Char('#')));
}

void TestPreviewExport::anItemRunsOnceAndStandsForItsLastTick()
{
    QVector<qint64> times;
    const auto sink = [&](const SignPreview&, qint64 at) { times << at; };
    // 49 ticks of 38 ms, then the last frame stands one more tick.
    QCOMPARE(PreviewRecorder::recordItem(unrenderedText(3, 2, 5), QString(), kNow, sink), 50 * 38);
    QCOMPARE(times.size(), 50);
    // Nothing moves on a large static date: it stands for its pause.
    TheAnimationItem date = clockItem(1, 1, 3);
    date.nameint = KindCode::kDate;
    date.Check_BB = 1;
    times.clear();
    QCOMPARE(PreviewRecorder::recordItem(date, QString(), kNow, sink), 6000);
    QCOMPARE(times, QVector<qint64>({0}));
}

void TestPreviewExport::everyTickGifHoldsTheModelFrames()
{
    QTemporaryDir dir;
    // Ticks of 38 ms, which a GIF can hold on average.
    const QVector<TheAnimationItem> items = {clockItem(3, 2, 1), clockItem(16, 2, 1)};
    qint64 end = 0;
    const QVector<Frame> model = modelFrames(items, dir.path(), &end);
    const QString path = dir.filePath(QStringLiteral("pass.gif"));
    QString error;
    PreviewExport::Summary summary;
    QVERIFY2(PreviewExport::save(items, PreviewExport::kWholeProgram, dir.path(), kNow, true, path, &error, &summary),
             qPrintable(error));
    QCOMPARE(summary.durationMs, end);
    const auto gif = readGif(path);
    QCOMPARE(gif.size(), model.size());
    QCOMPARE(summary.frames, model.size());
    // Without every tick, repeated pictures lengthen a frame: the count says what the file holds.
    const QString merged = dir.filePath(QStringLiteral("merged.gif"));
    PreviewExport::Summary mergedSummary;
    QVERIFY2(PreviewExport::save(items, PreviewExport::kWholeProgram, dir.path(), kNow, false, merged, &error,
                                 &mergedSummary),
             qPrintable(error));
    QCOMPARE(mergedSummary.frames, int(readGif(merged).size()));
    int shownCs = 0;
    for (int i = 0; i < model.size(); ++i) {
        QVERIFY2(gif.at(i).first == model.at(i).image, qPrintable(QStringLiteral("frame %1").arg(i)));
        shownCs += gif.at(i).second / 10;
        // Rounded on the timeline: never more than half a hundredth off.
        const qint64 until = i + 1 < model.size() ? model.at(i + 1).atMs : end;
        QVERIFY2(qAbs(shownCs * 10 - until) <= 5,
                 qPrintable(QStringLiteral("frame %1 ends at %2 cs, not %3 ms").arg(i).arg(shownCs).arg(until)));
    }
}

void TestPreviewExport::defaultGifKeepsAFrameEveryTwentyMilliseconds()
{
    QTemporaryDir dir;
    // Code 13 ticks every 5 ms at speed 1: one tick in four is kept.
    const QVector<TheAnimationItem> items = {clockItem(13, 1, 1)};
    qint64 end = 0;
    const QVector<Frame> model = modelFrames(items, dir.path(), &end);
    const QString path = dir.filePath(QStringLiteral("item.gif"));
    QString error;
    QVERIFY2(PreviewExport::save(items, PreviewExport::kWholeProgram, dir.path(), kNow, false, path, &error),
             qPrintable(error));
    const auto gif = readGif(path);
    int total = 0;
    int kept = 0;
    for (int i = 0; i < gif.size(); ++i) {
        total += gif.at(i).second;
        if (i + 1 < gif.size())
            QVERIFY2(gif.at(i).second >= 20, qPrintable(QStringLiteral("frame %1").arg(i)));
        // Each kept frame is a frame of the model, in order.
        while (kept < model.size() && model.at(kept).image != gif.at(i).first)
            ++kept;
        QVERIFY2(kept < model.size(), qPrintable(QStringLiteral("frame %1 is not a model frame").arg(i)));
    }
    QVERIFY2(qAbs(total - end) <= 10, qPrintable(QStringLiteral("%1 ms shown, %2 recorded").arg(total).arg(end)));
    QVERIFY(gif.size() <= model.size() / 4 + 2);
}

void TestPreviewExport::aStillItemAfterFastTicksStandsAsItself()
{
    // A band effect ticking every 15 ms for its four seconds (frames kept
    // every 30 ms, the last at 3990 ms), then at 4000 ms a still date for
    // four seconds: the date comes less than 20 ms after the last kept
    // frame, and must still be what the GIF shows for those seconds.
    QTemporaryDir dir;
    TheAnimationItem date = clockItem(1, 1, 2);
    date.nameint = KindCode::kDate;
    date.Check_BB = 1;
    const QVector<TheAnimationItem> items = {clockItem(13, 3, 2), date};
    qint64 end = 0;
    const QVector<Frame> model = modelFrames(items, dir.path(), &end);
    const QString path = dir.filePath(QStringLiteral("pass.gif"));
    QString error;
    QVERIFY2(PreviewExport::save(items, PreviewExport::kWholeProgram, dir.path(), kNow, false, path, &error),
             qPrintable(error));
    const auto gif = readGif(path);
    QVERIFY(!gif.isEmpty());
    QVERIFY(gif.last().first == model.last().image);
    QVERIFY2(gif.last().second >= 3980, qPrintable(QString::number(gif.last().second)));
}

void TestPreviewExport::refusals_data()
{
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty program") << 0 << -1 << "a.gif"
                                   << "The program has no item to preview";
    QTest::newRow("no such item") << 2 << 2 << "a.gif"
                                  << "There is no item 3 in a program of 2 items";
    QTest::newRow("folder missing") << 1 << 0 << "missing/a.gif"
                                    << "Cannot write";
}

void TestPreviewExport::refusals()
{
    QFETCH(int, itemCount);
    QFETCH(int, position);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QVector<TheAnimationItem> items(itemCount, clockItem(1, 1, 1));
    QString error;
    QVERIFY(!PreviewExport::save(items, position, dir.path(), kNow, false, dir.filePath(file), &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

void TestPreviewExport::aCutRecordingKnowsHowLongTheWholePlays()
{
    // A still clock with pause code 50 waits 100 s for the pause timer: 60
    // of them play 100 minutes, of which the GIF keeps the first 15.
    const TheAnimationItem still = clockItem(1, 1, 50);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pass.gif"));
    QString error;
    PreviewExport::Summary one;
    QVERIFY2(PreviewExport::save({still}, PreviewExport::kWholeProgram, dir.path(), kNow, false, path, &error, &one),
             qPrintable(error));
    QVERIFY(!one.cut());
    QCOMPARE(one.playsMs, one.durationMs);

    PreviewExport::Summary many;
    QVERIFY2(PreviewExport::save(QVector<TheAnimationItem>(60, still), PreviewExport::kWholeProgram, dir.path(), kNow,
                                 false, path, &error, &many),
             qPrintable(error));
    QVERIFY(many.cut());
    QVERIFY(!many.playsLonger());
    QCOMPARE(many.durationMs, PreviewRecorder::kLimitMs);
    QCOMPARE(many.playsMs, 60 * one.playsMs);
}

void TestPreviewExport::lengthText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << qint64(40'400) << "40 s";
    QTest::newRow("rounded up to a minute") << qint64(59'600) << "1 min 0 s";
    QTest::newRow("minutes") << qint64(725'000) << "12 min 5 s";
    QTest::newRow("hours") << qint64((6 * 3600 + 22 * 60 + 59) * 1000LL) << "6 h 22 min";
}

void TestPreviewExport::lengthText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(PreviewExport::lengthText(ms), text);
}

QTEST_GUILESS_MAIN(TestPreviewExport)
void TestPreviewExport::gifSavePlace_data()
{
    QTest::addColumn<QString>("remembered"); // under the temporary folder; "-": nothing
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("programName");
    QTest::addColumn<QString>("proposed"); // "~": the user's home folder
    QTest::newRow("last folder, program's file name") << "gifs"
                                                      << "progs/Shop.db"
                                                      << "Normal program"
                                                      << "gifs/Shop.gif";
    QTest::newRow("program without a file") << "gifs"
                                            << ""
                                            << "On-duty program"
                                            << "gifs/On-duty program.gif";
    QTest::newRow("first GIF: beside the program") << "-"
                                                   << "progs/Shop.db"
                                                   << "Normal program"
                                                   << "progs/Shop.gif";
    QTest::newRow("remembered folder gone") << "removed"
                                            << "progs/Shop.db"
                                            << "x"
                                            << "progs/Shop.gif";
    QTest::newRow("nothing known: home") << "-"
                                         << ""
                                         << "Normal program"
                                         << "~/Normal program.gif";
    QTest::newRow("name that is no file name") << "gifs"
                                               << ""
                                               << "Prog/Nuit"
                                               << "gifs/Prog-Nuit.gif";
}

void TestPreviewExport::gifSavePlace()
{
    QFETCH(QString, remembered);
    QFETCH(QString, programFile);
    QFETCH(QString, programName);
    QFETCH(QString, proposed);
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath("gifs") && root.mkpath("progs"));
    IniFile ini(root.filePath("vivizudu.ini"));
    if (remembered != "-")
        QVERIFY(GifSavePlace::remember(ini, root.filePath(remembered + "/old.gif")));
    const QString program = programFile.isEmpty() ? QString() : root.filePath(programFile);
    const QString expected = proposed.startsWith('~') ? QDir::homePath() + proposed.mid(1) : root.filePath(proposed);
    QCOMPARE(GifSavePlace::proposal(ini, program, programName), expected);
}

#include "TestPreviewExport.moc"
