// The editor as programs of other vendors reach it on Windows: a peer finds
// its window through the shared block and sends it window messages; a later
// start, crossctl and the end of the session use the same way.

#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kStartMs = 60000; // Wine starts a program slowly

QString binPath(const char* program)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/%1.exe").arg(program));
}

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(kStartMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Run peer(const QStringList& arguments)
{
    return run(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("windowpeer.exe")), arguments);
}

// An editor on a home of its own, its log kept; always ended.
struct Editor
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString log;

    explicit Editor(const QString& home, const QStringList& parameters = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Without a console the log would go to the debugger.
        env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(),
                         [this] { log += QString::fromUtf8(process->readAllStandardError()); });
        process->start(binPath("crossedit"), QStringList{QStringLiteral("--home"), home} + parameters);
    }
    ~Editor()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    bool logged(const QString& line) const { return log.contains(line); }
    int count(const QString& line) const { return int(log.count(line)); }
};

const QString kMainShown = QStringLiteral("main window shown");
const QString kHistoryShown = QStringLiteral("history window shown");
const QString kRestored = QStringLiteral("main window restored");

bool blockNamesAnEditor()
{
    return peer({QStringLiteral("handle")}).status == 0;
}

} // namespace

class TestWindowMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void commandReachesTheEditor_data();
    void commandReachesTheEditor();
    void withoutAnEditorNothingIsSent();
    void aCommandForAnotherHomeIsNotTaken();
    void malformedTextIsRefused();
    void secondStartRestoresTheFirst_data();
    void secondStartRestoresTheFirst();
    void hotKeyExportsTheTemplate();
    void sessionEndClosesTheEditor();
};

void TestWindowMessages::init()
{
    // One editor per session: a test's editor must not meet the last one's.
    QTRY_VERIFY_WITH_TIMEOUT(!blockNamesAnEditor(), 10000);
}

void TestWindowMessages::commandReachesTheEditor_data()
{
    QTest::addColumn<bool>("throughCrossctl");
    QTest::newRow("a peer's copied data") << false;
    QTest::newRow("crossctl window-command") << true;
}

void TestWindowMessages::commandReachesTheEditor()
{
    QFETCH(bool, throughCrossctl);
    QTemporaryDir home;
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kMainShown), kStartMs);
    QVERIFY(blockNamesAnEditor());
    QVERIFY(!editor.logged(kHistoryShown));

    const Run sent = throughCrossctl
                         ? run(binPath("crossctl"), {QStringLiteral("--home"), home.path(),
                                                     QStringLiteral("window-command"), QStringLiteral("HistoryShow")})
                         : peer({QStringLiteral("copydata"), QStringLiteral("HistoryShow")});
    QVERIFY2(sent.status == 0, qPrintable(sent.err));
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kHistoryShown), kStartMs);
    QCOMPARE(editor.process->state(), QProcess::Running);
}

void TestWindowMessages::withoutAnEditorNothingIsSent()
{
    QTemporaryDir home;
    QCOMPARE(peer({QStringLiteral("copydata"), QStringLiteral("HistoryShow")}).status, 1);
    const Run command = run(binPath("crossctl"), {QStringLiteral("--home"), home.path(),
                                                  QStringLiteral("window-command"), QStringLiteral("HistoryShow")});
    QCOMPARE(command.status, 1);
    QVERIFY2(command.err.contains(QStringLiteral("no editor is running")), qPrintable(command.err));
}

// The block names the session's editor; crossctl's command is for the editor
// of its own home, and that one is not running.
void TestWindowMessages::aCommandForAnotherHomeIsNotTaken()
{
    QTemporaryDir home;
    QTemporaryDir otherHome;
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kMainShown), kStartMs);
    QVERIFY(blockNamesAnEditor());
    const Run command = run(binPath("crossctl"), {QStringLiteral("--home"), otherHome.path(),
                                                  QStringLiteral("window-command"), QStringLiteral("HistoryShow")});
    QCOMPARE(command.status, 1);
    QVERIFY2(command.err.contains(QStringLiteral("no editor is running")), qPrintable(command.err));
    QTest::qWait(1000);
    QVERIFY(!editor.logged(kHistoryShown));
}

// A block that is not UTF-16 is answered "not taken", and the editor goes on.
void TestWindowMessages::malformedTextIsRefused()
{
    QTemporaryDir home;
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kMainShown), kStartMs);
    QCOMPARE(peer({QStringLiteral("copydata-odd"), QStringLiteral("HistoryShow")}).status, 2);
    QCOMPARE(peer({QStringLiteral("copydata"), QStringLiteral("HistoryShow")}).status, 0);
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kHistoryShown), kStartMs);
    QCOMPARE(editor.count(kHistoryShown), 1);
}

void TestWindowMessages::secondStartRestoresTheFirst_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("keepsRunning");
    QTest::newRow("no parameter: ends") << QStringList() << false;
    QTest::newRow("HistoryShow: runs beside the first") << QStringList({"HistoryShow"}) << true;
}

void TestWindowMessages::secondStartRestoresTheFirst()
{
    QFETCH(QStringList, parameters);
    QFETCH(bool, keepsRunning);
    // Another home: on Windows the session has one first editor, whatever its home.
    QTemporaryDir firstHome;
    QTemporaryDir secondHome;
    Editor first(firstHome.path());
    QTRY_VERIFY_WITH_TIMEOUT(first.logged(kMainShown), kStartMs);
    const QString firstWindow = peer({QStringLiteral("handle")}).out;

    Editor second(secondHome.path(), parameters);
    QTRY_VERIFY2_WITH_TIMEOUT(first.logged(kRestored), qPrintable(first.log + second.log), kStartMs);
    if (keepsRunning) {
        QTRY_VERIFY_WITH_TIMEOUT(second.logged(kHistoryShown), kStartMs);
        QCOMPARE(second.process->state(), QProcess::Running);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(second.process->state(), QProcess::NotRunning, kStartMs);
        QCOMPARE(second.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process->exitCode(), 0);
        QVERIFY2(!second.logged(kMainShown), qPrintable(second.log));
    }
    // The first keeps its place in the block.
    QCOMPARE(peer({QStringLiteral("handle")}).out, firstWindow);
    QCOMPARE(first.process->state(), QProcess::Running);
}

void TestWindowMessages::hotKeyExportsTheTemplate()
{
    QTemporaryDir home;
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kMainShown), kStartMs);
    const QString exported = QDir(home.path()).filePath(QStringLiteral("example.ini"));
    QVERIFY(!QFile::exists(exported));
    QCOMPARE(peer({QStringLiteral("hotkey")}).status, 0);
    // Not read before the editor is done: it replaces the file once per window.
    QTRY_VERIFY2_WITH_TIMEOUT(editor.logged(QStringLiteral("window texts exported")), qPrintable(editor.log), kStartMs);
    QVERIFY(IniFile(exported).sections().contains(QStringLiteral("Message")));
    QVERIFY(IniFile(exported).sections().contains(QStringLiteral("Translations")));
}

// Logging off closes the editor as its Exit menu does: the temporary bitmaps
// go, and the block no longer names it.
void TestWindowMessages::sessionEndClosesTheEditor()
{
    QTemporaryDir home;
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(editor.logged(kMainShown), kStartMs);
    QFile bitmap(QDir(home.path()).filePath(QStringLiteral("1.bmp")));
    QVERIFY(bitmap.open(QIODevice::WriteOnly));
    bitmap.close();

    QCOMPARE(peer({QStringLiteral("endsession")}).status, 0);
    QTRY_COMPARE_WITH_TIMEOUT(editor.process->state(), QProcess::NotRunning, kStartMs);
    QCOMPARE(editor.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.process->exitCode(), 0);
    QVERIFY(!bitmap.exists());
    QVERIFY(!blockNamesAnEditor());
}

QTEST_GUILESS_MAIN(TestWindowMessages)
#include "TestWindowMessages.moc"
