// crossctl sends a program file to virtual signs: every record each sign
// receives, and a failed sign named while the others get everything.

#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "TLedProgram.h"
#include "support/VirtualSignProcess.h"

#include <QTest>

namespace {

struct Result
{
    int status = -1;
    QString err;
};

// A home with a normal program file of an animation and a clock.
struct Home
{
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("program.db"));

    Home()
    {
        ProgramStore store;
        for (quint8 code : {quint8(1), KindCode::kClock}) {
            TheAnimationItem item;
            item.nameint = code;
            item.inmodeint = item.outmodeint = 1;
            item.inspeed = 3;
            item.stoptime = 5;
            item.datastring = code == 1 ? QStringLiteral("Croix") : QStringLiteral("Heure");
            QVERIFY(store.createPending(ProgramKind::Normal, item, item.datastring));
            QVERIFY(store.commitPending(ProgramKind::Normal));
        }
        ProgramFileContext context;
        context.home = dir.path();
        QString error;
        QVERIFY2(ProgramFile::save(program, store, ProgramKind::Normal, context, &error), qPrintable(error));
        IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
        ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("XAList"), QStringLiteral("3,4"));
        ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("RandomList"), QStringLiteral("003"));
    }

    Result crossctl(const QString& port, const QStringList& arguments) const
    {
        QProcess process;
        process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")),
                      QStringList{QStringLiteral("--home"), dir.path(), QStringLiteral("--port"), port} + arguments);
        // A silent sign costs every wait of the sequence: about two minutes.
        process.waitForFinished(280000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }
};

QStringList commandsOf(const QList<QJsonObject>& records, const QString& serial)
{
    QStringList commands;
    for (const QJsonObject& r : records) {
        if (r.value(QStringLiteral("serial")).toString() == serial)
            commands << r.value(QStringLiteral("command")).toString();
    }
    return commands;
}

} // namespace

class TestSendEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programToTwoSynchronisedSigns();
    void aSilentSignIsNamedAndTheOtherServed();
};

void TestSendEndToEnd::programToTwoSynchronisedSigns()
{
    Home home;
    VirtualSignProcess sign({QStringLiteral("XA010-0006"), QStringLiteral("XA010-0007")});
    QVERIFY(sign.ready());
    const Result result = home.crossctl(sign.link, {"send", "--sync", "--random", "no", home.program, "XA010-0006",
                                                    "XA010-0007"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QList<QJsonObject> records = sign.records();
    const QStringList expected = {"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "02"};
    QCOMPARE(commandsOf(records, QStringLiteral("XA010-0006")), expected);
    QCOMPARE(commandsOf(records, QStringLiteral("XA010-0007")), expected);
    // Both signs follow the first one.
    QCOMPARE(records.at(1).value(QStringLiteral("payload")).toString(),
             QString::fromLatin1(QByteArray("XA010-0006").toHex().toUpper()) + QStringLiteral("1D"));
    QVERIFY(records.last().value(QStringLiteral("type")).toString() == QLatin1String("raw")
            || records.last().value(QStringLiteral("text")).toString().contains(QStringLiteral("Startdisplay")));
}

void TestSendEndToEnd::aSilentSignIsNamedAndTheOtherServed()
{
    Home home;
    VirtualSignProcess sign({QStringLiteral("XA010-0006")});
    QVERIFY(sign.ready());
    const Result result = home.crossctl(sign.link, {"send", "--random", "no", home.program, "XA010-0009",
                                                    "XA010-0006"});
    QVERIFY2(result.status == 1, qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("crossctl: failed: XA010-0009")), qPrintable(result.err));
    QVERIFY(!result.err.contains(QStringLiteral("XA010-0006:")));
    QCOMPARE(commandsOf(sign.records(), QStringLiteral("XA010-0006")),
             QStringList({"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "02"}));
}

QTEST_GUILESS_MAIN(TestSendEndToEnd)
#include "TestSendEndToEnd.moc"
