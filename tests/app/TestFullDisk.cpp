// Every writer on a full disk: the earlier file stays byte for byte, no
// temporary file is left, and the failure is reported with its reason.

#include "BitmapFile.h"
#include "HistoryDatabase.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "RenderFamily.h"

#include "support/PackageMaker.h"
#include "support/ProcessText.h"
#include "support/ProgramItems.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

namespace {

// Folder of the built programs, fixed when the build is configured.
const QString kBin = QStringLiteral(CROSS_BIN_DIR);
// The one registered sign: prepare writes it into the home's Regedit folder, and the summer-time
// and upgrade rows address it.
const QString kSign = QStringLiteral("XA010-0006");

using Snapshot = std::map<QString, QByteArray>;

// Every file below root but the filler, by its path.
Snapshot snapshot(const QString& root)
{
    // Keyed by path relative to root, so two snapshots of one disk compare entry by entry.
    Snapshot files;
    // Hidden and system files are listed too, so a leftover hidden temporary file shows up as a
    // difference.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The filler is left out because disk.fill creates it after the first snapshot; counting
        // it would make every comparison differ.
        if (it.fileName() != SmallDisk::fillerName())
            files[QDir(root).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

// Names every difference for the failure message: files only in after are new, files in both with
// other bytes are changed, files only in before are lost; empty when the snapshots match.
QString describe(const Snapshot& before, const Snapshot& after)
{
    QStringList changes;
    for (const auto& [path, bytes] : after) {
        const auto earlier = before.find(path);
        if (earlier == before.end())
            changes << QStringLiteral("new %1 (%2 bytes)").arg(path).arg(bytes.size());
        else if (earlier->second != bytes)
            changes << QStringLiteral("changed %1 (%2 -> %3 bytes)")
                           .arg(path)
                           .arg(earlier->second.size())
                           .arg(bytes.size());
    }
    for (const auto& [path, bytes] : before) {
        if (!after.count(path))
            changes << QStringLiteral("lost %1").arg(path);
    }
    return changes.join(QStringLiteral("; "));
}

// ok is whether the writer reported success; message holds its error text or, for crossctl,
// everything it printed.
struct Outcome
{
    bool ok;
    QString message;
};

// Runs the built crossctl with the given environment and collects stdout and stderr together, so
// the reason for a failure is found on either stream.
Outcome crossctl(const QStringList& arguments,
                 const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QDir(kBin).filePath(QStringLiteral("crossctl")), arguments);
    // A crossctl that does not end within 30 seconds is killed and waited for, so a hang cannot
    // block the test run.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {true, QStringLiteral("crossctl hung")};
    }
    const QString said = processText(process.readAllStandardOutput()) + processText(process.readAllStandardError());
    // Success needs both a normal exit and status 0; a crash with status 0 still counts as
    // failure.
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, said};
}

// The home and the earlier outputs of every writer, laid out before the disk fills.
struct Layout
{
    // Every path lies under the small disk's root, so the earlier outputs and the home share the
    // space that fill later takes away.
    QString root, home, program, gif, bitmap, package, temp;

    explicit Layout(const QString& disk)
        : root(disk)
        , home(disk + QStringLiteral("/home"))
        , program(disk + QStringLiteral("/P.db"))
        , gif(disk + QStringLiteral("/out.gif"))
        , bitmap(disk + QStringLiteral("/text.bmp"))
        , package(disk + QStringLiteral("/pack.cross"))
        , temp(disk + QStringLiteral("/tmp"))
    {
    }

    // Prefixes the home and /dev/null as port, so commands that need no sign run against this
    // layout without a line.
    QStringList at(const QStringList& arguments) const
    {
        return QStringList{QStringLiteral("--home"), home, QStringLiteral("--port"), QStringLiteral("/dev/null")} +
               arguments;
    }

    // Writes, while there is still room, every file that a row later tries to overwrite, so each
    // row has an earlier version to protect.
    void prepare() const
    {
        QVERIFY(QDir().mkpath(temp));
        writeFile(home + QStringLiteral("/vivizudu.ini"),
                  readFile(QStringLiteral(CROSS_SOURCE_DIR "/share/vivizudu.ini")));
        writeFile(home + QStringLiteral("/Regedit/") + kSign, "[Sign]\r\n");
        ProgramStore store;
        QVERIFY(store.createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Clock")));
        QVERIFY(store.commitPending(ProgramKind::Normal));
        // A text item, whose pictures a preview writes out of the program file.
        TheAnimationItem text = clockItem();
        text.nameint = KindCode::kText;
        text.datastring = QStringLiteral("Garde");
        text.dirstr = home + QStringLiteral("/Texte.0_0.bmp");
        QImage picture(40, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // One picture per render family, at the path RenderFamily derives from dirstr and the
        // family code, so the preview finds a bitmap whatever family it draws.
        for (const RenderFamily& family : RenderFamily::all())
            QVERIFY(BitmapFile::write4Bit(RenderFamily::bitmapPath(text.dirstr, family.code), picture, nullptr));
        QVERIFY(store.createPending(ProgramKind::Normal, text, text.datastring));
        QVERIFY(store.commitPending(ProgramKind::Normal));
        ProgramFileContext context;
        context.home = home;
        QString error;
        QVERIFY2(ProgramFile::save(program, store, ProgramKind::Normal, context, &error), qPrintable(error));
        // Opening the history creates its database in the home, and one entry gives the history
        // row an earlier file to keep.
        HistoryDatabase history(home);
        QVERIFY2(history.open(&error), qPrintable(error));
        QVERIFY2(history.InsertList(0, QStringLiteral("2026-01-01 10:00:00"), QStringLiteral("Time"), &error),
                 qPrintable(error));
        // These crossctl runs produce the GIF and the bitmap that the preview and bitmap rows
        // later overwrite.
        const Outcome preview = crossctl(at({QStringLiteral("preview"), program, gif}));
        QVERIFY2(preview.ok, qPrintable(preview.message));
        const Outcome render = crossctl({QStringLiteral("render"), QStringLiteral("--family"), QStringLiteral("XA0"),
                                         QStringLiteral("Pharmacie"), bitmap});
        QVERIFY2(render.ok, qPrintable(render.message));
        // The package that the upgrade row sends; it is built here, before the fill, because the
        // upgrade row only reads it.
        QVERIFY(ZipBuilder::write(package, PackageMaker::members("00010203", 5000, 3000)));
    }
};

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writersKeepTheEarlierFile_data();
    void writersKeepTheEarlierFile();
};

void TestFullDisk::writersKeepTheEarlierFile_data()
{
    // Bytes left free after the fill: lockRoom lets a writer that takes a lock file create it,
    // zero leaves no room at all.
    QTest::addColumn<qint64>("leave");
    QTest::addColumn<std::function<Outcome(const Layout&)>>("write");

    // Room for a lock file where the writer takes one, none for the data.
    const qint64 lockRoom = 4096;
    // A 3000-character value makes the rewritten configuration larger than the free room, so only
    // the data write can fail.
    QTest::newRow("settings") << lockRoom << std::function<Outcome(const Layout&)>([](const Layout& l) {
        QString error;
        const bool ok = IniFile(l.home + QStringLiteral("/vivizudu.ini"))
                            .writeString(QStringLiteral("Setup"), QStringLiteral("Note"), QString(3000, 'x'), &error);
        return Outcome{ok, error};
    });
    // The value is stored once the sign acknowledged it: a virtual sign outside the disk does.
    QTest::newRow("crossctl summer-time") << lockRoom << std::function<Outcome(const Layout&)>([](const Layout& l) {
        // The sign runs as its own process outside the full disk, so only the home's write can
        // fail.
        VirtualSignProcess sign({kSign});
        if (!sign.ready())
            return Outcome{false, QStringLiteral("the virtual sign did not start")};
        // The port is the virtual sign's link, not the /dev/null that Layout::at would give.
        return crossctl({QStringLiteral("--home"), l.home, QStringLiteral("--port"), sign.link,
                         QStringLiteral("summer-time"), kSign, QStringLiteral("on")});
    });
    QTest::newRow("crossctl add-sign") << lockRoom << std::function<Outcome(const Layout&)>([](const Layout& l) {
        return crossctl(l.at({QStringLiteral("add-sign"), QStringLiteral("XA010-0007")}));
    });
    // Saves over the program file that prepare wrote, with no space left at all.
    QTest::newRow("program file") << qint64(0) << std::function<Outcome(const Layout&)>([](const Layout& l) {
        ProgramStore store;
        store.createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Clock"));
        store.commitPending(ProgramKind::Normal);
        ProgramFileContext context;
        context.home = l.home;
        QString error;
        const bool ok = ProgramFile::save(l.program, store, ProgramKind::Normal, context, &error);
        return Outcome{ok, error};
    });
    QTest::newRow("history") << qint64(0) << std::function<Outcome(const Layout&)>([](const Layout& l) {
        HistoryDatabase history(l.home);
        QString error;
        bool ok = history.open(&error);
        // Up to 200 inserts of 200-character names in one transaction; the loop stops at the first
        // failed insert and the lambda returns that outcome, so the transaction reports the disk
        // error.
        ok = ok && history.transaction(
                       [&](QString* why) {
                           for (int i = 0; i < 200 && ok; ++i)
                               ok = history.InsertList(4, QStringLiteral("2026-01-01 10:00:00"), QString(200, 'n'), why)
                                        .has_value();
                           return ok;
                       },
                       &error);
        return Outcome{ok, error};
    });
    QTest::newRow("crossctl preview") << qint64(0) << std::function<Outcome(const Layout&)>([](const Layout& l) {
        return crossctl(l.at({QStringLiteral("preview"), l.program, l.gif}));
    });
    // The output goes to a folder off the disk; only TMPDIR points at the full disk, so the test
    // shows the temporary files' failure is reported too.
    QTest::newRow("crossctl preview, full TMPDIR")
        << qint64(0) << std::function<Outcome(const Layout&)>([](const Layout& l) {
               QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
               // The temp folder was created by prepare on the disk being filled.
               env.insert(QStringLiteral("TMPDIR"), l.temp);
               // The picture goes where there is room: only the temporary files lack it.
               QTemporaryDir elsewhere;
               return crossctl(
                   l.at({QStringLiteral("preview"), l.program, elsewhere.filePath(QStringLiteral("out.gif"))}), env);
           });
    // A new bitmap over the one render wrote earlier, 200 pixels wide so it needs more than the
    // free room.
    QTest::newRow("bitmap") << qint64(0) << std::function<Outcome(const Layout&)>([](const Layout& l) {
        QImage picture(200, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QString error;
        const bool ok = BitmapFile::write4Bit(l.bitmap, picture, &error);
        return Outcome{ok, error};
    });
    // The same path through rewrite4Bit, with a wider 300-pixel picture.
    QTest::newRow("bitmap drawn again") << qint64(0) << std::function<Outcome(const Layout&)>([](const Layout& l) {
        QImage picture(300, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QString error;
        const bool ok = BitmapFile::rewrite4Bit(l.bitmap, picture, &error);
        return Outcome{ok, error};
    });
    // The package sits on the full disk but only needs reading; lockRoom lets a lock file be taken
    // so the failure comes from what crossctl writes.
    QTest::newRow("crossctl upgrade") << lockRoom << std::function<Outcome(const Layout&)>([](const Layout& l) {
        return crossctl(l.at({QStringLiteral("upgrade"), l.package, kSign}));
    });
}

void TestFullDisk::writersKeepTheEarlierFile()
{
    QFETCH(qint64, leave);
    QFETCH(std::function<Outcome(const Layout&)>, write);

    // Without a mountable small disk the row is skipped with SmallDisk's reason rather than
    // failed.
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.whyNot()));
    const Layout layout(disk.path());
    // prepare reports through QVERIFY, which returns only from prepare itself, so the failure is
    // checked here before going on.
    layout.prepare();
    if (QTest::currentTestFailed())
        return;
    // Taken before the fill so the comparison covers every file the writer could touch, with the
    // filler excluded.
    const Snapshot before = snapshot(disk.path());
    // Order matters: fill last, so prepare's own files are already in place and only the writer
    // under test meets the full disk.
    QVERIFY(disk.fill(leave));

    const Outcome outcome = write(layout);
    QVERIFY2(!outcome.ok, qPrintable(QStringLiteral("reported success: ") + outcome.message));
    // Either the operating system's message or the program's own wording is accepted as naming the
    // reason.
    QVERIFY2(outcome.message.contains(QStringLiteral("No space left on device")) ||
                 outcome.message.contains(QStringLiteral("disk is full")),
             qPrintable(outcome.message));
    const Snapshot after = snapshot(disk.path());
    // The whole disk must match byte for byte: no changed earlier file, no new temporary file and
    // no lost file.
    QVERIFY2(after == before, qPrintable(describe(before, after)));
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "TestFullDisk.moc"
