// crossctl --port demo: the demonstration sign inside crossctl receives what
// a virtual sign on a pseudo-terminal receives from the same commands, record
// for record, and a Windows crossctl (CROSS_WINDOWS_CROSSCTL, a command line
// such as "scripts/wine build-windows/bin/crossctl.exe") sends its sign what
// this one sends its own.

#include "DemoSignHome.h"
#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "support/PackageMaker.h"
#include "support/ProgramItems.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A crossctl to run: a program and the words before crossctl's own arguments.
struct Crossctl
{
    QString program;
    QStringList words;

    static Crossctl built() { return {QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")), {}}; }
    // The Windows build's, when the environment names it; empty otherwise.
    static Crossctl windows()
    {
        const QStringList line =
            qEnvironmentVariable("CROSS_WINDOWS_CROSSCTL").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return line.isEmpty() ? Crossctl{} : Crossctl{line.first(), line.mid(1)};
    }
};

struct Run
{
    int status = -1;
    QString err;
};

Run run(const Crossctl& crossctl, const QString& home, const QString& port, const QStringList& arguments)
{
    QProcess process;
    process.start(crossctl.program, crossctl.words +
                                        QStringList{QStringLiteral("--home"), home, QStringLiteral("--port"), port} +
                                        arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("crossctl hung: ") + arguments.join(QLatin1Char(' '))};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// A record as the comparison sees it: without the milliseconds since the
// sign started and without the clock frame's time (its bytes and payload),
// which differ from one run to the next.
QString comparable(QJsonObject record)
{
    record.remove(QStringLiteral("t_ms"));
    if (record.value(QStringLiteral("command")).toString() == QLatin1String("DA")) {
        record.remove(QStringLiteral("bytes"));
        record.remove(QStringLiteral("payload"));
    }
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

QStringList comparable(const QList<QJsonObject>& records)
{
    QStringList lines;
    for (const QJsonObject& record : records)
        lines << comparable(record);
    return lines;
}

QList<QJsonObject> logRecords(const QString& path)
{
    QList<QJsonObject> records;
    for (const QByteArray& line : readFile(path).split('\n')) {
        if (!line.isEmpty())
            records << QJsonDocument::fromJson(line).object();
    }
    return records;
}

// What every crossctl sends: a program file, the hours, the brightness and
// an upgrade package, from a folder each of them reads, to homes of the same
// settings.
class Commands
{
public:
    Commands()
    {
        ProgramStore store;
        for (const QString& name : {QStringLiteral("Heure"), QStringLiteral("Horloge")}) {
            QVERIFY(store.createPending(ProgramKind::Normal, clockItem(), name));
            QVERIFY(store.commitPending(ProgramKind::Normal));
        }
        ProgramFileContext context;
        context.home = m_dir.path();
        QString error;
        QVERIFY2(ProgramFile::save(m_program, store, ProgramKind::Normal, context, &error), qPrintable(error));
        QVERIFY(ZipBuilder::write(m_package, PackageMaker::members("19082600", 600, 300)));
    }

    // serial: the sign addressed; none leaves it to --port demo.
    QList<QStringList> list(const QString& serial) const
    {
        const QStringList serials = serial.isEmpty() ? QStringList() : QStringList{serial};
        return {QStringList{"send", "--random", "no", m_program} + serials, QStringList{"hours"} + serials,
                QStringList{"brightness"} + serials,
                QStringList{"upgrade", m_package} + serials + QStringList{"--waits", "0,0,0"}};
    }

    // A fresh home whose port and signs are the user's own.
    QString newHome()
    {
        const QString home = m_dir.filePath(QStringLiteral("home%1").arg(++m_homes));
        QDir().mkpath(home);
        IniFile ini(Home(home).iniPath());
        ini.writeString(QStringLiteral("system"), QStringLiteral("commpath"), QStringLiteral("COM7"));
        ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("XAList"), QStringLiteral("3,4"));
        ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ENGLISH"));
        if (!DeviceList(QDir(home).filePath(QStringLiteral("Regedit"))).add(QStringLiteral("XA010-0006")))
            QTest::qFail("cannot register a sign", __FILE__, __LINE__);
        return home;
    }

    // The records of the commands through crossctl --port demo, every run
    // appended to the home's demonstration log; the home's port and signs stay.
    QList<QJsonObject> throughDemo(const Crossctl& crossctl)
    {
        const QString home = newHome();
        for (const QStringList& command : list(QString())) {
            const Run done = run(crossctl, home, QStringLiteral("demo"), command);
            if (done.status != 0)
                QTest::qFail(qPrintable(done.err), __FILE__, __LINE__);
        }
        if (IniFile(Home(home).iniPath()).readString(QStringLiteral("system"), QStringLiteral("commpath")) !=
                QLatin1String("COM7") ||
            DeviceList(QDir(home).filePath(QStringLiteral("Regedit"))).serials() != QStringList{"XA010-0006"})
            QTest::qFail("--port demo changed the home's port or signs", __FILE__, __LINE__);
        return logRecords(DemoSignHome(Home(home)).logPath());
    }

    // The records of the commands through a virtual sign on a
    // pseudo-terminal, switched on afresh for each, as the demonstration sign is.
    QList<QJsonObject> throughLine(const Crossctl& crossctl)
    {
        const QString home = newHome();
        QList<QJsonObject> records;
        for (const QStringList& command : list(DemoSignHome::serial())) {
            VirtualSignProcess sign({DemoSignHome::serial()});
            if (!sign.ready())
                QTest::qFail("the virtual sign did not start", __FILE__, __LINE__);
            const Run done = run(crossctl, home, sign.link, command);
            if (done.status != 0)
                QTest::qFail(qPrintable(done.err), __FILE__, __LINE__);
            sign.settle();
            records += sign.records();
        }
        return records;
    }

private:
    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath(QStringLiteral("program.db"));
    QString m_package = m_dir.filePath(QStringLiteral("v6300.cross"));
    int m_homes = 0;
};

} // namespace

class TestDemoPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void demoSignReceivesWhatTheLineCarries_data();
    void demoSignReceivesWhatTheLineCarries();
    void commandsWithoutASerialAddressIt_data();
    void commandsWithoutASerialAddressIt();
    void aLogThatCannotBeWrittenIsNamed();
};

void TestDemoPort::demoSignReceivesWhatTheLineCarries_data()
{
    QTest::addColumn<QString>("reference");

    QTest::newRow("as a sign on the line") << "line";
    QTest::newRow("Windows crossctl as this one") << "windows";
}

void TestDemoPort::demoSignReceivesWhatTheLineCarries()
{
    QFETCH(QString, reference);
    Crossctl crossctl = Crossctl::built();
    const Crossctl referenceCrossctl = Crossctl::built();
    if (reference == QLatin1String("line")) {
#ifdef Q_OS_WIN
        QSKIP("the virtual sign needs a pseudo-terminal, which Windows lacks: the Linux build compares the line");
#endif
    } else {
        crossctl = Crossctl::windows();
        if (crossctl.program.isEmpty())
            QSKIP("CROSS_WINDOWS_CROSSCTL is not set: no Windows crossctl to compare");
    }
    Commands commands;
    const QList<QJsonObject> expected = reference == QLatin1String("line") ? commands.throughLine(referenceCrossctl)
                                                                           : commands.throughDemo(referenceCrossctl);
    if (QTest::currentTestFailed())
        return;
    const QList<QJsonObject> demo = commands.throughDemo(crossctl);
    if (QTest::currentTestFailed())
        return;
    // Every command reached the sign; the upgrade's last frames came too.
    QVERIFY(expected.size() > 20);
    QCOMPARE(expected.last().value(QStringLiteral("command")).toString(), QStringLiteral("E7"));
    QCOMPARE(comparable(demo), comparable(expected));
}

void TestDemoPort::commandsWithoutASerialAddressIt_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lastCommand"); // of the log; none when nothing reached the sign

    QTest::newRow("version") << "demo" << QStringList{"version"} << 0 << "E4";
    QTest::newRow("a setting") << "DEMO" << QStringList{"rotation", "2"} << 0 << "AB";
    QTest::newRow("summer time") << "demo:XA099-9999" << QStringList{"summer-time", "on"} << 0 << "A8";
    QTest::newRow("serial given") << "demo" << QStringList{"temperature", "xa099-9999", "3"} << 0 << "E1";
    QTest::newRow("a real port needs its serial") << "/dev/null" << QStringList{"version"} << 2 << "";
}

void TestDemoPort::commandsWithoutASerialAddressIt()
{
    QFETCH(QString, port);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QString, lastCommand);
    Commands commands;
    const QString home = commands.newHome();
    const Run done = run(Crossctl::built(), home, port, command);
    QVERIFY2(done.status == status, qPrintable(done.err));
    const QList<QJsonObject> records = logRecords(DemoSignHome(Home(home)).logPath());
    QString last;
    for (const QJsonObject& record : records) {
        if (record.contains(QStringLiteral("command"))) {
            QCOMPARE(record.value(QStringLiteral("serial")).toString(), DemoSignHome::serial());
            last = record.value(QStringLiteral("command")).toString();
        }
    }
    QCOMPARE(last, lastCommand);
}

void TestDemoPort::aLogThatCannotBeWrittenIsNamed()
{
    Commands commands;
    const QString home = commands.newHome();
    // A folder where the log should be.
    QVERIFY(QDir().mkpath(DemoSignHome(Home(home)).logPath()));
    const Run done = run(Crossctl::built(), home, QStringLiteral("Demo"), {QStringLiteral("hours")});
    QCOMPARE(done.status, 1);
    QVERIFY2(done.err.contains(QStringLiteral("demonstration sign cannot start")) &&
                 done.err.contains(QStringLiteral("sign.log")) && done.err.contains(DemoSignHome::serial()),
             qPrintable(done.err));
}

QTEST_GUILESS_MAIN(TestDemoPort)
#include "TestDemoPort.moc"
