// Brightness settings and codes, and the system options an upgrade package
// gives a sign (against the virtual sign).

#include "Brightness.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "SignLink.h"
#include "SummerTimeStep.h"
#include "SystemOptionsStep.h"
#include "support/MemoryLink.h"
#include "support/TestSigns.h"
#include "support/VirtualSignProcess.h"
#include "uIniConfig/TIniOptions.h"

#include <QSignalSpy>
#include <QTest>

// Checks, with Qt Test, how a brightness setting maps an automatic flag and a level to an index
// and to a sign code, and how that setting is stored under separate keys for normal and special
// programs. It also checks the two steps that write system options to a sign. SystemOptionsStep
// runs against a VirtualSignProcess, reached by a SignLink bound to that process's device path,
// and the test reads back the commands the sign recorded. SummerTimeStep runs against a MemoryLink
// that feeds canned answers in turn, and the test checks the command byte of every frame written.
// Each _data function feeds rows to the test of the same name, which fetches the columns by name.
class TestBrightnessAndOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void brightnessIndex_data();
    void brightnessIndex();
    void brightnessKeysPerProgram();
    void automaticKeepsTheLevel();
    void systemOptions_data();
    void systemOptions();
    void summerTime_data();
    void summerTime();
};

void TestBrightnessAndOptions::brightnessIndex_data()
{
    QTest::addColumn<int>("autoValue");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("normalCode");
    // Each row gives the stored automatic value and level, the index that index() must return, and
    // the normal-program code for that index. With automatic value 1 the level, 3 here, is ignored
    // and the index is 0.
    QTest::newRow("automatic") << 1 << 3 << 0 << QByteArray("\xDC\x30");
    QTest::newRow("low") << 2 << 1 << 1 << QByteArray("\xDC\x31");
    QTest::newRow("normal") << 2 << 2 << 2 << QByteArray("\xDC\x32");
    QTest::newRow("strong") << 2 << 3 << 3 << QByteArray("\xDC\x33");
    // Automatic value 3 and level 4 both give index -1, and the code column is then left empty
    // because it is never checked.
    QTest::newRow("auto value 3 means nothing") << 3 << 1 << -1 << QByteArray();
    QTest::newRow("level 4 means nothing") << 2 << 4 << -1 << QByteArray();
}

void TestBrightnessAndOptions::brightnessIndex()
{
    QFETCH(int, autoValue);
    QFETCH(int, level);
    QFETCH(int, index);
    QFETCH(QByteArray, normalCode);
    const Brightness brightness{autoValue, level};
    QCOMPARE(brightness.index(), index);
    // Codes are checked only for valid indexes, and for special programs only the first byte is
    // compared.
    if (index >= 0) {
        QCOMPARE(Brightness::code(ProgramKind::Normal, index), normalCode);
        QCOMPARE(Brightness::code(ProgramKind::Special, index).at(0), '\xDE');
    }
}

void TestBrightnessAndOptions::brightnessKeysPerProgram()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
    QCOMPARE(Brightness::load(ini, ProgramKind::Normal).index(), 0); // no section: automatic

    // With index 3, brightauto is saved as 2 (manual) and the level as 3, so the second argument
    // does not reach the stored level here; automaticKeepsTheLevel shows where it does.
    QVERIFY(Brightness::fromIndex(3, 1).save(ini, ProgramKind::Normal));
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("brightauto"), 0), 2);
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("bright"), 0), 3);
    // Special programs use the same bright section with keys prefixed by S, so saving one kind
    // leaves the other kind's keys alone, as the two loads below confirm.
    QVERIFY(Brightness::fromIndex(1, 1).save(ini, ProgramKind::Special));
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("Sbrightauto"), 0), 2);
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("Sbright"), 0), 1);
    QCOMPARE(Brightness::load(ini, ProgramKind::Normal).index(), 3);
    QCOMPARE(Brightness::load(ini, ProgramKind::Special).index(), 1);
}

void TestBrightnessAndOptions::automaticKeepsTheLevel()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
    // The extra parentheses keep the comma inside the braced initializer from splitting the
    // QVERIFY macro arguments.
    QVERIFY((Brightness{2, 3}.save(ini, ProgramKind::Normal)));
    // Index 0 writes brightauto 1 and leaves level 3 in the bright key instead of clearing it.
    QVERIFY(Brightness::fromIndex(0, 3).save(ini, ProgramKind::Normal));
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("brightauto"), 0), 1);
    QCOMPARE(ini.readInt(QStringLiteral("bright"), QStringLiteral("bright"), 0), 3);
}

void TestBrightnessAndOptions::systemOptions_data()
{
    QTest::addColumn<QByteArray>("config"); // null: no Config.ini at all
    QTest::addColumn<QStringList>("signOptions");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("written"); // the A8 payload the sign received

    // A null QByteArray means no file is written, so the step skips and the sign records nothing;
    // the empty expected payload says so.
    QTest::newRow("no Config.ini: skipped")
        << QByteArray() << QStringList() << int(SystemOptionsStep::Outcome::Skipped) << "";
    // A Config.ini with no System section still succeeds and sends the default payload, the same
    // payload the read-back row expects.
    QTest::newRow("no System section: defaults")
        << QByteArray("[Other]\nx=1\n") << QStringList() << int(SystemOptionsStep::Outcome::Succeeded) << "0001020609";
    QTest::newRow("values of the package")
        << QByteArray("[System]\nSummerTime=1\nMaxBright=80\nMode=1\nMonth=12\n") << QStringList()
        << int(SystemOptionsStep::Outcome::Succeeded) << "0150010C5E";
    // The fault option makes the virtual sign echo wrongly, so the step fails even though the A8
    // write and the A9 read-back both take place.
    QTest::newRow("read-back differs") << QByteArray("[System]\nMode=2\n") << QStringList{"--fault", "wrong-echo"}
                                       << int(SystemOptionsStep::Outcome::Failed) << "0001020609";
}

void TestBrightnessAndOptions::systemOptions()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, signOptions);
    QFETCH(int, outcome);
    QFETCH(QString, written);

    QTemporaryDir package;
    const QString path = package.filePath(QStringLiteral("Config.ini"));
    // isNull() rather than isEmpty() is used so that a null array means no file, not an empty one.
    if (!config.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config);
    }
    VirtualSignProcess sign({QStringLiteral("XA010-0006")}, signOptions);
    QVERIFY(sign.ready());
    // The link reaches the virtual sign only through the device path set in the port choice below.
    SignLink link(testPort(), std::make_unique<SystemClock>());
    PortChoice choice;
    choice.devicePath = sign.link;
    link.setPortChoice(choice);

    const SystemOptionsStep::Result result = SystemOptionsStep::run(link, QStringLiteral("XA010-0006"), path);
    QCOMPARE(int(result.outcome), outcome);
    const QList<QJsonObject> records = sign.records();
    // An empty expected payload means the step must not talk to the sign at all.
    if (written.isEmpty()) {
        QVERIFY(records.isEmpty());
        return;
    }
    // Exactly two commands must reach the sign: the A8 write with the payload, then an A9
    // read-back.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).value(QStringLiteral("command")).toString(), QStringLiteral("A8"));
    QCOMPARE(records.at(0).value(QStringLiteral("payload")).toString(), written);
    QCOMPARE(records.at(1).value(QStringLiteral("command")).toString(), QStringLiteral("A9"));
}

void TestBrightnessAndOptions::summerTime_data()
{
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<QList<QByteArray>>("answers"); // in turn; an empty one is no answer
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("commands"); // the command byte of every frame written

    // When the A9 answer already matches the wanted state, nothing else is sent.
    QTest::newRow("already as wanted: only the query")
        << true << QList<QByteArray>{hex("01 01 02 06")} << true << hex("A9");
    // Turning summer time on reads the counter with A2 and then writes the options with A8; the
    // check after the loop traces this row's counter of 3000 into the written frame.
    QTest::newRow("switched on, mode 2 counts the months")
        << true << QList<QByteArray>{hex("00 01 02 06"), hex("0B B8"), hex("23")} << true << hex("A9 A2 A8");
    // An empty first answer makes the step send the A9 query again before going on.
    QTest::newRow("second attempt answers")
        << false << QList<QByteArray>{QByteArray(), hex("01 01 00 06"), hex("00 00"), hex("07")} << true
        << hex("A9 A9 A2 A8");
    // Without a counter answer, A2 is sent three times in all, no A8 follows, and the step fails.
    QTest::newRow("counter never answers: three attempts")
        << true << QList<QByteArray>{hex("00 01 02 06"), QByteArray(), QByteArray(), QByteArray()} << false
        << hex("A9 A2 A2 A2");
    // An unexpected echo after A8 makes the step fail even though every request was answered.
    QTest::newRow("wrong echo of the options")
        << true << QList<QByteArray>{hex("00 01 02 06"), hex("0B B8"), hex("40")} << false << hex("A9 A2 A8");
}

void TestBrightnessAndOptions::summerTime()
{
    QFETCH(bool, wanted);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(bool, ok);
    QFETCH(QByteArray, commands);

    MemoryLink f;
    // One answer is used per request, in the listed order.
    f.answerInTurn(answers);
    QSignalSpy progress(&f.link, &SignLink::progressChanged);
    const LinkResult result = SummerTimeStep::run(f.link, QStringLiteral("XA010-0006"), wanted);
    QCOMPARE(bool(result), ok);
    QCOMPARE(f.port->openedPaths.size(), 1); // one port opening for the whole sequence
    // Every row, failing ones included, must end with a progress value of 100.
    QCOMPARE(progress.last().first().toInt(), 100);

    // Split what was written into frames and check their commands.
    const QList<QByteArray> frames = f.port->written().split('\x28');
    QByteArray written;
    for (const QByteArray& frame : frames) {
        if (frame.size() > 15)
            written.append(frame.at(15));
    }
    QCOMPARE(written, commands);
    // Only this row also gets a byte-level check of the A8 frame.
    if (QTest::currentDataTag() == QByteArray("switched on, mode 2 counts the months")) {
        // 3000 on the counter leaves 31 months; summer time on.
        QVERIFY(f.port->written().contains(hex("A8 01 01 02 1F 23 FF 28")));
    }
}

QTEST_GUILESS_MAIN(TestBrightnessAndOptions)
#include "TestBrightnessAndOptions.moc"
