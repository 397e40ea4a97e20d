// Animation items in the preview: the frames of the animation's file on the
// dots of the cross (or beside it), at the pace of the speed code, for the
// item's pause; and a file that cannot play.

#include "AnimationClip.h"
#include "AnimationLibrary.h"
#include "GifEncoder.h"
#include "IniFile.h"
#include "ItemPreview.h"
#include "LedImage.h"
#include "PreviewExport.h"
#include "PreviewRecorder.h"
#include "SignPreview.h"
#include "TLedProgram.h"
#include "TheAnimationData.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(9, 5));

using Pattern = std::function<bool(int column, int row)>;

// Dot patterns that differ from frame to frame, in the arms and the text
// window alike, and that a mirrored or shifted reading would not give.
Pattern pattern(int frame)
{
    return [frame](int c, int r) { return (c * 3 + r * 5 + frame * 7) % (frame + 3) == 0; };
}

// The dots of a picture of the cross drawn `scale` pixels a dot as the
// shipped files draw them: lime when lit, a dim green when not, black
// between the dots (scale 4: a 3 x 3 square in a 4 x 4 cell).
std::vector<std::uint8_t> crossPixels(const Pattern& lit, int scale)
{
    const int side = LedView::kSize * scale;
    const int dot = scale > 2 ? scale - 1 : scale;
    std::vector<std::uint8_t> pixels(size_t(side) * size_t(side), 0);
    for (int r = 0; r < LedView::kSize; ++r) {
        for (int c = 0; c < LedView::kSize; ++c) {
            if (LedView::isCorner(c, r))
                continue;
            for (int y = 0; y < dot; ++y)
                for (int x = 0; x < dot; ++x)
                    pixels[size_t(r * scale + y) * size_t(side) + size_t(c * scale + x + scale - dot)] =
                        lit(c, r) ? 1 : 2;
        }
    }
    return pixels;
}

const std::vector<GifEncoder::Colour> kPalette = {{0, 0, 0}, {0, 255, 0}, {16, 44, 16}, {255, 0, 51}, {0, 102, 255}};

void writeGif(const QString& path, const GifEncoder& encoder)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    std::string why;
    QVERIFY2(encoder.save(path.toStdString(), &why), why.c_str());
}

// A picture of the cross of frames 0 .. delays.size() - 1, each frame its pattern.
void writeCrossGif(const QString& path, const QVector<int>& delaysCs, int scale = 4)
{
    GifEncoder encoder(LedView::kSize * scale, LedView::kSize * scale, kPalette);
    for (int i = 0; i < delaysCs.size(); ++i)
        encoder.addFrame(crossPixels(pattern(i), scale), delaysCs.at(i));
    writeGif(path, encoder);
}

// A home whose animation list is 1, 2, 3: kind code n plays video/n.gif.
struct Home
{
    Home()
    {
        IniFile(dir.filePath(QStringLiteral("vivizudu.ini")))
            .writeStrings(QStringLiteral("AnimationList"), {{QStringLiteral("XAList"), QStringLiteral("1,2,3")}});
        library = std::make_unique<AnimationLibrary>(dir.path());
        library->rebuild(3, false);
    }
    QString video(int number, bool still = false) const
    {
        return dir.filePath(QStringLiteral("video/%1%2.gif").arg(still ? "Ani_Static/" : "").arg(number));
    }
    PreviewHome home() const { return PreviewHome(dir.path(), library.get()); }

    QTemporaryDir dir;
    std::unique_ptr<AnimationLibrary> library;
};

TheAnimationItem animationItem(int code, int speed, int pause)
{
    TheAnimationItem item;
    item.nameint = quint8(code);
    item.XBXCarray = 3; // made for the signs of the home's list
    item.inmodeint = item.outmodeint = 3;
    item.inspeed = quint8(speed);
    item.stoptime = quint8(pause);
    return item;
}

// The whole face as text, corners left out: what a frame shows.
QString faceOf(const Pattern& lit)
{
    QString text;
    for (int r = 0; r < LedView::kSize; ++r) {
        for (int c = 0; c < LedView::kSize; ++c)
            text += LedView::isCorner(c, r) ? QLatin1Char(' ') : lit(c, r) ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

struct Recorded
{
    QStringList faces;
    QVector<qint64> times;
    qint64 end = 0;
};

Recorded recordItem(const TheAnimationItem& item, const PreviewHome& home)
{
    Recorded r;
    r.end = PreviewRecorder::recordItem(item, home, kNow, [&r](const SignPreview& preview, qint64 at) {
        r.faces.append(preview.view().toText());
        r.times.append(at);
    });
    return r;
}

} // namespace

class TestAnimationPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesOfAPictureOfTheCross_data();
    void framesOfAPictureOfTheCross();
    void aShippedFileOnTheDots();
    void timingFollowsSpeedAndPause_data();
    void timingFollowsSpeedAndPause();
    void previewModeMovesOnAtThePause();
    void staticFlagPlaysTheStillFile();
    void anotherPictureStandsBesideTheCross();
    void filesThatCannotPlay_data();
    void filesThatCannotPlay();
    void framesAreBounded();
};

void TestAnimationPreview::framesOfAPictureOfTheCross_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("192 pixels, 4 a dot") << 4 << false;
    QTest::newRow("48 pixels, one a dot") << 1 << false;
    QTest::newRow("96 pixels, 2 a dot") << 2 << false;
    // The animation is the whole face: the item's invert and cross options do not apply.
    QTest::newRow("inverted item with the cross option") << 4 << true;
}

void TestAnimationPreview::framesOfAPictureOfTheCross()
{
    QFETCH(int, scale);
    QFETCH(bool, inverted);
    Home h;
    const QVector<int> delays = {10, 30, 5};
    writeCrossGif(h.video(2), delays, scale);
    TheAnimationItem item = animationItem(2, 5, 1);
    item.setInverted(inverted);
    item.setCrossOption(inverted);

    SignPreview preview;
    QString error;
    QVERIFY(ItemPreview::start(preview, item, h.home(), kNow, 0, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(preview.activeTimer(), SignPreview::Timer::Animation);
    QVERIFY(preview.beside().isNull());
    // Two passes: the first frame follows the last.
    for (int tick = 0; tick < 2 * delays.size(); ++tick) {
        const int frame = tick % delays.size();
        QCOMPARE(preview.view().toText(), faceOf(pattern(frame)));
        QCOMPARE(preview.animation().frameIndex(), frame);
        QVERIFY(!preview.tick(tick));
    }
}

void TestAnimationPreview::aShippedFileOnTheDots()
{
    // A shipped file against its own frames, read here on its own: a dot is
    // lit in the preview's picture where the file's dot is bright.
    const QString path = QStringLiteral(CROSS_SHARE_DIR "/video/1.gif");
    QImageReader reader(path);
    QVector<QImage> fileFrames;
    for (QImage image = reader.read(); !image.isNull(); image = reader.read())
        fileFrames.append(image.convertToFormat(QImage::Format_RGB32));
    QVERIFY(fileFrames.size() > 1);

    const AnimationClip clip = AnimationClip::load(path);
    QVERIFY(clip.isCross());
    QCOMPARE(clip.frameCount(), fileFrames.size());
    SignPreview preview;
    preview.startAnimation(clip, 3);
    QSet<QString> distinct;
    for (const QImage& file : fileFrames) {
        const QImage shown = LedImage::draw(preview.view());
        int lit = 0;
        for (int r = 0; r < LedView::kSize; ++r) {
            for (int c = 0; c < LedView::kSize; ++c) {
                if (LedView::isCorner(c, r))
                    continue;
                const int x = c * LedImage::kGrid + 2;
                const int y = r * LedImage::kGrid + 1;
                const bool fileLit = qGreen(file.pixel(x, y)) >= 128;
                QVERIFY2((shown.pixel(x, y) == qRgb(0, 255, 0)) == fileLit,
                         qPrintable(QStringLiteral("dot %1, %2").arg(c).arg(r)));
                lit += fileLit;
            }
        }
        QVERIFY(lit > 0);
        distinct.insert(preview.view().toText());
        preview.tick(0);
    }
    QVERIFY(distinct.size() > 1);
}

void TestAnimationPreview::timingFollowsSpeedAndPause_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("pause");
    QTest::addColumn<QVector<int>>("delaysCs");
    QTest::addColumn<QVector<qint64>>("times"); // of the frames, on the virtual clock
    QTest::addColumn<qint64>("end");
    // Speed code 5 plays at 101 %, 3 at 153 %, 7 at 70 %, 1 at 305 %.
    QTest::newRow("speed 5, pause 1") << 5 << 1 << QVector<int>{100, 50} << QVector<qint64>{0, 990, 1485}
                                      << qint64(2000);
    QTest::newRow("speed 3, pause 1") << 3 << 1 << QVector<int>{100, 50} << QVector<qint64>{0, 654, 981, 1635, 1962}
                                      << qint64(2000);
    QTest::newRow("speed 1: three times as fast")
        << 1 << 1 << QVector<int>{100, 50} << QVector<qint64>{0, 328, 492, 820, 984, 1312, 1476, 1804, 1968}
        << qint64(2000);
    // One pass longer than the pause: the item's run is the whole pass.
    QTest::newRow("speed 7: a pass longer than the pause")
        << 7 << 1 << QVector<int>{100, 50} << QVector<qint64>{0, 1429} << qint64(2143);
    // A zero delay plays as 100 ms, as viewers play it.
    QTest::newRow("zero delay") << 5 << 1 << QVector<int>{0, 0}
                                << QVector<qint64>{0,    99,   198,  297,  396,  495,  594,  693,  792,  891, 990,
                                                   1089, 1188, 1287, 1386, 1485, 1584, 1683, 1782, 1881, 1980}
                                << qint64(2000);
}

void TestAnimationPreview::timingFollowsSpeedAndPause()
{
    QFETCH(int, speed);
    QFETCH(int, pause);
    QFETCH(QVector<int>, delaysCs);
    QFETCH(QVector<qint64>, times);
    QFETCH(qint64, end);
    Home h;
    writeCrossGif(h.video(1), delaysCs);
    const Recorded r = recordItem(animationItem(1, speed, pause), h.home());
    QCOMPARE(r.times, times);
    QCOMPARE(r.end, end);
    for (int i = 0; i < r.faces.size(); ++i)
        QCOMPARE(r.faces.at(i), faceOf(pattern(i % delaysCs.size())));
}

void TestAnimationPreview::previewModeMovesOnAtThePause()
{
    // In preview mode an animation loops until its pause has passed on the
    // one-second pause timer, then the next item comes.
    Home h;
    writeCrossGif(h.video(1), {30, 30});
    writeCrossGif(h.video(3), {70});
    const QVector<TheAnimationItem> items = {animationItem(1, 5, 3), animationItem(3, 5, 1)};
    QVector<qint64> firstOfSecond;
    QVector<qint64> times;
    const qint64 end = PreviewRecorder::recordProgram(items, h.home(), kNow, [&](const SignPreview& p, qint64 at) {
        times.append(at);
        if (p.animation().clip().frameCount() == 1)
            firstOfSecond.append(at);
    });
    QVERIFY(!firstOfSecond.isEmpty());
    QCOMPARE(firstOfSecond.first(), qint64(6000));
    QCOMPARE(end, qint64(8000));
    // The first item's frames came every 297 ms (300 ms at 101 %) until then.
    QCOMPARE(times.at(1), qint64(297));
    QCOMPARE(times.at(2), qint64(594));
}

void TestAnimationPreview::staticFlagPlaysTheStillFile()
{
    Home h;
    writeCrossGif(h.video(2), {10, 10});
    writeCrossGif(h.video(2, true), {0});
    TheAnimationItem item = animationItem(2, 3, 5);
    item.Check_BB = 1;
    SignPreview preview;
    QVERIFY(ItemPreview::start(preview, item, h.home(), kNow, 0));
    QCOMPARE(preview.activeTimer(), SignPreview::Timer::None);
    QCOMPARE(preview.view().toText(), faceOf(pattern(0)));
    const Recorded r = recordItem(item, h.home());
    QCOMPARE(r.faces.size(), 1);
    QCOMPARE(r.end, qint64(10000));
}

void TestAnimationPreview::anotherPictureStandsBesideTheCross()
{
    // 60 x 40 pixels: no picture of the cross. It plays as it is beside the
    // dark cross, in the preview and in the GIF export, whose frames widen.
    Home h;
    const QSize size(60, 40);
    GifEncoder encoder(size.width(), size.height(), kPalette);
    for (const std::uint8_t colour : {3, 4})
        encoder.addFrame(std::vector<std::uint8_t>(size_t(size.width() * size.height()), colour), 20);
    writeGif(h.video(1), encoder);
    const TheAnimationItem item = animationItem(1, 5, 1);

    SignPreview preview;
    QVERIFY(ItemPreview::start(preview, item, h.home(), kNow, 0));
    QCOMPARE(preview.beside().size(), size);
    QCOMPARE(QColor(preview.beside().pixel(5, 5)), QColor(255, 0, 51));
    LedView dark;
    dark.clear();
    QCOMPARE(preview.view().toText(), dark.toText());
    preview.tick(0);
    QCOMPARE(QColor(preview.beside().pixel(5, 5)), QColor(0, 102, 255));

    const QString out = h.dir.filePath(QStringLiteral("out.gif"));
    QString error;
    QVERIFY2(PreviewExport::save({item}, 0, h.home(), kNow, false, out, &error), qPrintable(error));
    QImageReader reader(out);
    QVector<QImage> frames;
    for (QImage image = reader.read(); !image.isNull(); image = reader.read())
        frames.append(image.convertToFormat(QImage::Format_RGB32));
    QVERIFY(frames.size() > 1);
    const int besideX = LedImage::kPixels + LedImage::kBesideGap;
    QCOMPARE(frames.first().size(), QSize(besideX + size.width(), LedImage::kPixels));
    QCOMPARE(frames.at(0).copy(0, 0, LedImage::kPixels, LedImage::kPixels), LedImage::draw(dark));
    QCOMPARE(QColor(frames.at(0).pixel(besideX + 5, 5)), QColor(255, 0, 51));
    QCOMPARE(QColor(frames.at(1).pixel(besideX + 5, 5)), QColor(0, 102, 255));
    QCOMPARE(QColor(frames.at(1).pixel(besideX + 5, size.height() + 5)), QColor(Qt::black));
}

void TestAnimationPreview::filesThatCannotPlay_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes"); // empty: no file
    QTest::addColumn<QString>("expected");
    QByteArray huge = QByteArrayLiteral("GIF89a");
    huge += QByteArray::fromHex("8813"
                                "8813"
                                "00"
                                "00"
                                "00"); // 5000 x 5000
    huge += QByteArray::fromHex("2c"
                                "00000000"
                                "8813"
                                "8813"
                                "00"
                                "02"
                                "0244"
                                "00"
                                "3b");
    QTest::newRow("missing") << 1 << QByteArray() << QStringLiteral("1.gif");
    QTest::newRow("not a GIF") << 1 << QByteArray("a text, not a picture") << QStringLiteral("1.gif");
    QTest::newRow("header only") << 1 << QByteArray("GIF89a") << QStringLiteral("1.gif");
    QTest::newRow("too large a picture") << 1 << huge << QStringLiteral("5000 x 5000");
    QTest::newRow("no such animation") << 200 << QByteArray() << QStringLiteral("not in the animation list");
}

void TestAnimationPreview::filesThatCannotPlay()
{
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    Home h;
    if (!bytes.isEmpty()) {
        QVERIFY(QDir().mkpath(h.dir.filePath(QStringLiteral("video"))));
        QFile file(h.video(1));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const TheAnimationItem item = animationItem(code, 3, 2);
    SignPreview preview;
    QString error;
    // The face stays dark and still, and the error says why.
    QVERIFY(ItemPreview::start(preview, item, h.home(), kNow, 0, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QCOMPARE(preview.activeTimer(), SignPreview::Timer::None);
    LedView dark;
    dark.clear();
    QCOMPARE(preview.view().toText(), dark.toText());
    // Recorded, it stands for its pause; exported, the summary warns.
    QCOMPARE(recordItem(item, h.home()).end, qint64(4000));
    PreviewExport::Summary summary;
    QVERIFY(PreviewExport::save({item}, 0, h.home(), kNow, false, h.dir.filePath(QStringLiteral("out.gif")), &error,
                                &summary));
    QCOMPARE(summary.warnings.size(), 1);
    QVERIFY2(summary.warnings.first().contains(expected), qPrintable(summary.warnings.first()));
}

void TestAnimationPreview::framesAreBounded()
{
    // More frames than the bound: the first ones play, no more.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.gif"));
    GifEncoder encoder(LedView::kSize, LedView::kSize, kPalette);
    for (int i = 0; i < AnimationClip::kMaxFrames + 5; ++i)
        encoder.addFrame(crossPixels(pattern(i % 2), 1), 2);
    writeGif(path, encoder);
    const AnimationClip clip = AnimationClip::load(path);
    QCOMPARE(clip.frameCount(), AnimationClip::kMaxFrames);
    QVERIFY(clip.truncated());
}

QTEST_GUILESS_MAIN(TestAnimationPreview)
#include "TestAnimationPreview.moc"
