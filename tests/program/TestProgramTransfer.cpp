// The whole send over an in-memory port: the records every sign receives,
// their numbering, the retries, and a report that is a success only when
// every step of every sign succeeded.

#include "AnimationLibrary.h"
#include "CommandFrame.h"
#include "HomeTransferSource.h"
#include "IniFile.h"
#include "ItemRecord.h"
#include "PortLock.h"
#include "ProgramTransfer.h"
#include "SignLink.h"
#include "TLedProgram.h"
#include "TransferWording.h"
#include "Translation.h"
#include "support/Hex.h"
#include "support/MemoryLink.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <functional>

namespace {

// Drives ProgramTransfer::SendRecord against a MemoryLink whose port is answered by a scripted
// sign, then checks what reached the line and what the TransferReport says. ScriptedSign rebuilds
// each record from the bytes as they are written and schedules its answer on the fake clock, so
// every wait inside a send is served by that clock. FakeSource supplies animation codes, bitmaps,
// page sizes and random lists, and records the hooks the transfer calls. Fixture ties both to one
// ProgramTransfer and a ProgramStore filled through add(); each test adds items, may change the
// sign's answers or the source's flags, calls send() and inspects sign.records, the written bytes
// and the report. Records whose command is in kAckCommands are answered with AA, and any other
// record with its own byte before the end mark.
const QByteArray kAckCommands = hex("A0 A4 DA DC DE E0 E1");

// One record the scripted sign received.
struct Received
{
    // Read as Latin-1 from the ten bytes after FF 00: the serial the record was addressed to.
    QString serial;
    // Byte 12 of the record: a setting's command (0xA0 and up) or, for a program item, its item
    // number; itemRecords and commands split on 0xA0.
    quint8 command = 0;
    QByteArray bytes; // from FF 00 to the end mark
};

// Answers like a sign: AA or the byte before the end mark, unless told otherwise.
struct ScriptedSign
{
    // Both are set by Fixture from the MemoryLink before the first write, and onWrite uses both.
    MemoryPort* port = nullptr;
    FakeClock* clock = nullptr;
    QList<Received> records;
    // Bytes gathered since the last end mark or lone preamble; a record arrives over many writes.
    QByteArray pending;
    // Return false to stay silent for that record.
    std::function<bool(const Received&, int attemptOfThisRecord)> answers = [](const Received&, int) { return true; };
    // Counts each exact byte sequence received, so a resend of the same record sees attempt 2, 3
    // and so on, while a record differing in any byte starts again at 1.
    QMap<QByteArray, int> attempts;

    // The argument is ignored: the byte comes from the port's last write entry, so pending grows
    // by one byte per call.
    void onWrite(const QByteArray&)
    {
        pending.append(port->writes.last().byte);
        // A preamble arriving with nothing before it is dropped, so it never becomes the head of a
        // record.
        if (pending.endsWith(CommandFrame::kPreamble) && pending.size() == 3) {
            pending.clear();
            return;
        }
        // Nothing is decided until one of the two end marks closes the bytes gathered so far.
        if (!pending.endsWith(CommandFrame::kEnd) && !pending.endsWith(CommandFrame::kRecordEnd))
            return;
        QByteArray record = pending;
        pending.clear();
        // A preamble still at the head is stripped so the record starts at FF 00, the origin of
        // every offset used by Received and the tests.
        if (record.startsWith(CommandFrame::kPreamble))
            record.remove(0, 3);
        // Fewer than 15 bytes cannot hold FF 00, ten serial bytes, a command and a two-byte end
        // mark, so such a block, like the FF 28 that follows an item in workedExample, is neither
        // recorded nor answered.
        if (!record.startsWith(CommandFrame::kRecordStart) || record.size() < 15)
            return; // a lone end mark
        // The whole record is kept so tests can check fields by offset.
        Received received{QString::fromLatin1(record.mid(2, 10)), quint8(record.at(12)), record};
        records.append(received);
        // Counted before answers is asked, so the first sending is attempt 1.
        const int attempt = ++attempts[record];
        // A record left unanswered still stays in records, which is how the tests count retries.
        if (!answers(received, attempt))
            return;
        // For the worked record ending 15 FF 27 the answer is 15; for A0, DA, DC and the rest of
        // kAckCommands it is AA.
        const QByteArray answer =
            kAckCommands.contains(char(received.command)) ? hex("AA") : QByteArray(1, record.at(record.size() - 3));
        // The answer reaches the port 10 ms later on the fake clock, so the transfer's wait has to
        // let that clock run; the cancel test times its cancel against this delay.
        clock->schedule(10, [this, answer] { port->feed(answer); });
    }
};

// Animations map to themselves; text bitmaps are made of a given page count.
struct FakeSource : TransferSource
{
    // Written as the first byte of every bitmap signBytes returns.
    int pages = 1;
    bool historyFails = false;
    // A family equal to this makes signBytes fail for every item.
    QString unreadableFamily; // no bitmap of this family can be read
    // Incremented only by recordHistory calls that succeed.
    int historyRecorded = 0;
    // Runs where the transfer is between transactions.
    std::function<void()> between = [] {};
    std::optional<quint8> animationCode(quint8 kindCode) override
    {
        // Kinds above 30 have no code; the tests use kind 99 to get the "not in the animation
        // list" refusal.
        if (kindCode > 30)
            return std::nullopt;
        // Kind 1 becomes 21 (0x15), the value workedExample expects; every other kind up to 30
        // keeps its number.
        return quint8(kindCode == 1 ? 21 : kindCode);
    }
    std::optional<QByteArray> signBytes(const TheAnimationItem& item, const QString& family, QString* error) override
    {
        // Items with no bitmap path fail here; add() leaves dirstr empty for every non-text kind.
        if (item.dirstr.isEmpty() || family == unreadableFamily) {
            *error = QStringLiteral("cannot read %1_%2.bmp").arg(item.datastring, family);
            return std::nullopt;
        }
        // One page-count byte, then each page filled with 0x10 plus its index: three pages of a
        // non-XC family make 1 + 3 × 96 = 289 bytes.
        QByteArray bytes(1, char(pages));
        for (int k = 0; k < pages; ++k)
            bytes.append(QByteArray(pageSize(family), char(0x10 + k)));
        return bytes;
    }
    // Families starting with XC get 216-byte pages and all others 96; textPages checks that each
    // page record grows by this size.
    int pageSize(const QString& family) override { return family.startsWith(QLatin1String("XC")) ? 216 : 96; }
    // Sign class 3 has no random list; every other class gets 01 02 05, which fullSequence finds
    // in the F8 record.
    QByteArray randomList(int signClass) override { return signClass == 3 ? QByteArray() : hex("01 02 05"); }
    // Each sign's port is looked for, with the frames already received at that moment.
    QList<QPair<QString, int>> looked;
    // Replaced by Fixture with the scripted sign's record count.
    std::function<int()> received = [] { return 0; };
    void beforeSign(const QString& serial) override
    {
        // Appended before between() runs, so a between hook can tell which sign is starting from
        // looked.size().
        looked.append({serial, received()});
        between();
    }
    // Every step announced, as named.
    QStringList steps;
    // Only the step name is kept, and a source reused over several sends keeps them all, repeats
    // included.
    void stepStarted(const QString&, const QString& step, int) override { steps << step; }
    // The whole send's measure, as reported.
    QList<int> percents;
    void progress(int percent) override { percents << percent; }
    bool recordHistory(QString* error) override
    {
        // The error is filled only on failure, and between() still runs, so port and cancel tests
        // act at this point too.
        if (historyFails)
            *error = QStringLiteral("history.mdb cannot be written");
        historyRecorded += historyFails ? 0 : 1;
        between();
        return !historyFails;
    }
};

// The MemoryLink base supplies the link, port, clock and locks the members below use.
struct Fixture : MemoryLink
{
    ScriptedSign sign;
    FakeSource source;
    ProgramStore store;
    SendSettings settings;
    int randomAnswer = 1;
    // Declared after source, so source exists before the transfer is constructed with it; link
    // belongs to the base and is built earlier still.
    ProgramTransfer transfer{link, source};

    Fixture()
    {
        sign.port = port;
        sign.clock = clock;
        // Every written byte reaches the scripted sign through this hook; the cancel test wraps it
        // to note when the cancel came.
        port->onWrite = [this](const QByteArray& bytes) { sign.onWrite(bytes); };
        // beforeSign reports this count, which lets fullSequence check where each sign's turn
        // begins.
        source.received = [this] { return int(sign.records.size()); };
        // Goes out unchanged at bytes 12–13 of the brightness record.
        settings.brightnessCode = hex("DC 33");
        // Seven copies of one 16-character entry; specialProgram replaces it with six 12-character
        // entries.
        settings.workingHoursPayload = QByteArray("0900170009001700").repeated(7);
    }

    // Adds one committed item: code is its kind, effect is both its entry and exit effect, and
    // label becomes the datastring used in error texts.
    void add(ProgramKind kind, quint8 code, const QString& label = QStringLiteral("x"), quint8 effect = 1)
    {
        TheAnimationItem item;
        item.nameint = code;
        item.inmodeint = item.outmodeint = effect;
        item.inspeed = 3;
        item.stoptime = 5;
        item.datastring = label;
        // Only text kinds get a bitmap path, so FakeSource::signBytes succeeds for them and fails
        // for any other kind asked for bytes.
        item.dirstr = KindCode::isText(code) ? QStringLiteral("/home/Texte_1.bmp") : QString();
        // A failing check records a test failure and returns from add().
        QVERIFY(store.createPending(kind, item, label));
        QVERIFY(store.commitPending(kind));
    }

    // Sends the store's program of the given kind to the targets, in their order, with the
    // fixture's current settings; the default type sends settings and program.
    TransferReport send(ProgramKind kind, const QStringList& targets, SendType type = SendType::ProgramWithSettings)
    {
        ProgramTransfer::Request request;
        request.store = &store;
        request.program = kind;
        request.type = type;
        request.settings = settings;
        request.targets = targets;
        request.masterPayload = QStringLiteral("00000-0000");
        // Goes out in the AC record: the default 1 gives AC 01 in fullSequence.
        request.randomAnswer = randomAnswer;
        return transfer.SendRecord(request);
    }

    // Item records carry their number as command, hence the test below 0xA0; an empty serial keeps
    // every sign's items, in arrival order and with retries.
    QList<Received> itemRecords(const QString& serial = {}) const
    {
        QList<Received> items;
        for (const Received& r : sign.records) {
            if (r.command < 0xA0 && (serial.isEmpty() || r.serial == serial))
                items << r;
        }
        return items;
    }
    // The setting commands a sign received, in order, each retry appearing again.
    QByteArray commands(const QString& serial) const
    {
        QByteArray list;
        for (const Received& r : sign.records) {
            if (r.serial == serial && r.command >= 0xA0)
                list.append(char(r.command));
        }
        return list;
    }
};

} // namespace

// Each private slot is one QtTest case, and each _data slot supplies the rows for the slot of the
// same name without that suffix.
class TestProgramTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample();
    void fullSequenceForANormalProgram();
    void specialProgramSendsNoSwitchTimesNorRandom();
    void itemNumbers_data();
    void itemNumbers();
    void textPages_data();
    void textPages();
    void speedAndEffects();
    void secondAttemptAcknowledged();
    void silentSignIsReportedAndTheOtherServed();
    void signFallingSilentInsideTheProgram();
    void signSilentFromTheStartFailsEveryStep();
    void settingsOnly_data();
    void settingsOnly();
    void unreadableItemsAreReportedNotSent_data();
    void unreadableItemsAreReportedNotSent();
    void historyFailureStopsTheSend();
    void theSendHoldsThePortThroughout();
    void aPortAnotherProgramSendsThroughIsLeftAlone();
    void cancelStopsTheSendAndNamesTheSignsNotDone_data();
    void cancelStopsTheSendAndNamesTheSignsNotDone();
    void homeSource();
    void everyStepAndFailureIsWorded();
    void oneMeasureForTheWholeSend_data();
    void oneMeasureForTheWholeSend();
};

void TestProgramTransfer::workedExample()
{
    // The expected record is FF 00, the ten serial characters, item number 01, fifteen zero bytes,
    // then the field bytes and the end mark FF 27.
    ItemRecord::Fields fields;
    fields.itemNumber = 1;
    fields.ctimeflag = 1;
    fields.entryEffect = fields.exitEffect = 1;
    fields.speed = 3;
    fields.pause = 5;
    fields.wireKind = 0x15;
    fields.data = hex("15");
    QCOMPARE(ItemRecord::build(QStringLiteral("XA010-0006"), fields),
             hex("FF 00 58 41 30 31 30 2D 30 30 30 36 01") + QByteArray(15, '\0') +
                 hex("01 00 00 00 00 00 01 01 03 05 00 15 01 15 15 FF 27"));

    Fixture f;
    f.add(ProgramKind::Normal, 1); // animation code 21
    QVERIFY2(f.send(ProgramKind::Normal, {"XA010-0006"}).ok(), "");
    const QByteArray written = f.port->written();
    // On the line the record is preceded by 55 FF 55 and followed by FF 28; wireKind 0x15 is the
    // 21 that FakeSource maps kind 1 to.
    const QByteArray program = hex("55 FF 55") + ItemRecord::build(QStringLiteral("XA010-0006"), fields) + hex("FF 28");
    QVERIFY(written.contains(program));
}

void TestProgramTransfer::fullSequenceForANormalProgram()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006", "XA010-0007"});
    QVERIFY2(report.ok(), qPrintable(report.summary()));
    for (const char* serial : {"XA010-0006", "XA010-0007"})
        QCOMPARE(f.commands(QLatin1String(serial)), hex("A0 DA DC DB A5 A6 F8 AC"));
    // Synchronisation first to every sign, then each sign's whole sequence in turn.
    QCOMPARE(f.sign.records.at(0).command, quint8(0xA0));
    QCOMPARE(f.sign.records.at(1).command, quint8(0xA0));
    QCOMPARE(f.sign.records.at(2).serial, QStringLiteral("XA010-0006"));
    // A sign's port is looked for after the synchronisation of all, before its own first frame.
    const int perSign = 8; // seven settings and the one item
    // Both signs get A0 before the first sign's turn, hence 2; the second sign's turn starts after
    // the first sign's eight further records, hence 10.
    QCOMPARE(f.source.looked, (QList<QPair<QString, int>>{{"XA010-0006", 2}, {"XA010-0007", 2 + perSign}}));
    // The display start is written last, after every sign's records.
    QVERIFY(f.port->written().endsWith("Startdisplay"));
    // The brightness goes as DC then its digit, acknowledged with AA.
    for (const Received& r : f.sign.records) {
        if (r.command == 0xDC)
            QCOMPARE(r.bytes.mid(12, 2), hex("DC 33"));
        // F8 carries the two bytes 00 03 and then the three codes of FakeSource::randomList.
        if (r.command == 0xF8)
            QCOMPARE(r.bytes.mid(12, 6), hex("F8 00 03 01 02 05"));
        // The answer given before the send: random play on.
        if (r.command == 0xAC)
            QCOMPARE(r.bytes.mid(12, 2), hex("AC 01"));
    }
}

void TestProgramTransfer::specialProgramSendsNoSwitchTimesNorRandom()
{
    Fixture f;
    f.add(ProgramKind::Special, 2);
    // Special settings take six 12-character entries in place of the weekly hours.
    f.settings.workingHoursPayload = QByteArray("202612130000").repeated(6);
    QVERIFY(f.send(ProgramKind::Special, {"XA010-0006"}).ok());
    // A special program goes with DD in place of DB, A5 and A6, and with no F8 or AC.
    QCOMPARE(f.commands(QStringLiteral("XA010-0006")), hex("A0 DA DC DD"));
}

void TestProgramTransfer::itemNumbers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("numbers");
    // Normal items count from 01, special ones from 0x64 (100).
    QTest::newRow("normal") << int(ProgramKind::Normal) << 3 << hex("01 02 03");
    QTest::newRow("special") << int(ProgramKind::Special) << 2 << hex("64 65");
}

void TestProgramTransfer::itemNumbers()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QByteArray, numbers);
    Fixture f;
    for (int i = 0; i < count; ++i)
        f.add(ProgramKind(kind), quint8(2 + i));
    QVERIFY(f.send(ProgramKind(kind), {"XA010-0006"}).ok());
    QByteArray sent;
    for (const Received& r : f.itemRecords())
        sent.append(char(r.command));
    QCOMPARE(sent, numbers);
}

void TestProgramTransfer::textPages_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QByteArray>("kinds");
    QTest::addColumn<QByteArray>("pageBytes");
    QTest::addColumn<QByteArray>("numbers");
    QTest::addColumn<int>("pageSize");

    // Three pages, each its own F5 record under item number 1, then the animation as number 2.
    QTest::newRow("three pages") << "XA010-0006" << 3 << hex("F5 F5 F5") << hex("30 31 32") << hex("01 01 01 02") << 96;
    // Twelve pages split into eight F6 records under number 1 and four F7 records under number 2,
    // so the animation after them becomes number 3.
    QTest::newRow("twelve pages take two numbers")
        << "XA010-0006" << 12 << hex("F6 F6 F6 F6 F6 F6 F6 F6 F7 F7 F7 F7")
        << hex("C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB") << hex("01 01 01 01 01 01 01 01 02 02 02 02 03") << 96;
    // XC110 belongs to an XC family, so its single page takes 216 bytes.
    QTest::newRow("a 72-dot family") << "XC110-0001" << 1 << hex("F5") << hex("10") << hex("01 02") << 216;
}

void TestProgramTransfer::textPages()
{
    QFETCH(QString, serial);
    QFETCH(int, pages);
    QFETCH(QByteArray, kinds);
    QFETCH(QByteArray, pageBytes);
    QFETCH(QByteArray, numbers);
    QFETCH(int, pageSize);
    Fixture f;
    f.source.pages = pages;
    // The text comes first and animation 5 after it, so the numbering that follows the pages can
    // be checked.
    f.add(ProgramKind::Normal, KindCode::kText, QStringLiteral("Texte.0"));
    f.add(ProgramKind::Normal, 5);
    const TransferReport report = f.send(ProgramKind::Normal, {serial});
    QVERIFY2(report.ok(), qPrintable(report.summary()));
    QByteArray sentKinds, sentPages, sentNumbers;
    for (const Received& r : f.itemRecords()) {
        sentNumbers.append(char(r.command));
        // Byte 39 holds the item's kind; 5 marks the animation, whose record holds no page.
        if (quint8(r.bytes.at(39)) == 5)
            continue; // the animation after the text
        sentKinds.append(r.bytes.at(39));
        sentPages.append(r.bytes.at(40));
        // Each page record is a 41-byte header, one page, the byte the sign echoes and the
        // two-byte end mark.
        QCOMPARE(r.bytes.size(), 41 + pageSize + 3);
    }
    QCOMPARE(sentKinds, kinds);
    QCOMPARE(sentPages, pageBytes);
    QCOMPARE(sentNumbers, numbers);
}

void TestProgramTransfer::speedAndEffects()
{
    TheAnimationItem item;
    item.inspeed = 7;
    item.fontbold = 17; // bold and inverted
    // The speed 7 lands in the low bits and the fontbold value 17 adds 0x40.
    QCOMPARE(int(ItemRecord::speedByte(item)), 0x47);
    item = TheAnimationItem();
    item.inspeed = 1;
    item.Check_BB = 1;
    // Check_BB adds 0x80 to speed 1.
    QCOMPARE(int(ItemRecord::speedByte(item)), 0x81);

    Fixture f;
    // Effects 3, 4 and 1 are each given as both entry and exit effect.
    f.add(ProgramKind::Normal, KindCode::kText, "a", 3);
    f.add(ProgramKind::Normal, KindCode::kText, "b", 4);
    f.add(ProgramKind::Normal, KindCode::kText, "c", 1);
    QVERIFY(f.send(ProgramKind::Normal, {"XA010-0006"}).ok());
    const QList<Received> items = f.itemRecords();
    // Bytes 34–35 hold the entry and exit effects: 3 goes out as FF, 4 as FE, and 1 unchanged.
    QCOMPARE(items.at(0).bytes.mid(34, 2), hex("FF FF"));
    QCOMPARE(items.at(1).bytes.mid(34, 2), hex("FE FE"));
    QCOMPARE(items.at(2).bytes.mid(34, 2), hex("01 01"));
}

void TestProgramTransfer::secondAttemptAcknowledged()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, 3);
    // Only item 1 is withheld, and only at its first attempt; the resend is an identical record,
    // so it counts as attempt 2.
    f.sign.answers = [](const Received& r, int attempt) { return r.command != 1 || attempt >= 2; };
    QVERIFY(f.send(ProgramKind::Normal, {"XA010-0006"}).ok());
    QByteArray numbers;
    for (const Received& r : f.itemRecords())
        numbers.append(char(r.command));
    QCOMPARE(numbers, hex("01 01 02")); // written twice, then the next item
}

void TestProgramTransfer::silentSignIsReportedAndTheOtherServed()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, 3);
    // The second sign stops answering after its first item record.
    f.sign.answers = [](const Received& r, int) { return r.serial != QLatin1String("XA010-0007") || r.command != 2; };
    QSignalSpy status(&f.link, &SignLink::statusChanged);
    // The silent sign is listed first, so the test shows the other sign is still served after a
    // failure.
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0007", "XA010-0006"});
    QVERIFY(!report.ok());
    QCOMPARE(report.failedSigns(), QStringList({"XA010-0007"}));
    // One failure for the silent sign, none for the one served.
    QCOMPARE(report.failures.size(), 1);
    QCOMPARE(report.failures.first().step, QStringLiteral("program item 2 (number 2)"));
    QVERIFY(report.summary().startsWith(QStringLiteral("XA010-0007: program item 2 (number 2): no answer")));
    // Five attempts, then the other sign gets its whole program.
    QCOMPARE(f.itemRecords(QStringLiteral("XA010-0007")).size(), 1 + 5);
    QCOMPARE(f.itemRecords(QStringLiteral("XA010-0006")).size(), 2);
    // The last transaction reported success, the send as a whole did not.
    QCOMPARE(status.last().first().value<SignLink::Status>(), SignLink::Status::Succeeded);
}

void TestProgramTransfer::signFallingSilentInsideTheProgram()
{
    // Nine answers serve the settings and the first item; from then on the sign is silent.
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, KindCode::kClock);
    f.add(ProgramKind::Normal, 3);
    // Shared so that every copy of the std::function counts into one total; each record, retries
    // included, uses one answer.
    auto answered = std::make_shared<int>(0);
    f.sign.answers = [answered](const Received&, int) { return ++*answered <= 9; };
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006"});
    QCOMPARE(report.lines().size(), 1);
    QVERIFY2(report.lines().first().startsWith(QStringLiteral("XA010-0006: program item 2 (number 2): no answer")),
             qPrintable(report.summary()));
    // The clock item is tried five times; the item after it never goes out.
    QByteArray numbers;
    for (const Received& r : f.itemRecords())
        numbers.append(char(r.command));
    // Number 1 once, then the clock item, number 2, five times; number 3 never appears.
    QCOMPARE(numbers, hex("01 02 02 02 02 02"));
    // The display is still started after the failure.
    QVERIFY(f.port->written().endsWith("Startdisplay"));
}

void TestProgramTransfer::signSilentFromTheStartFailsEveryStep()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    // Every record addressed to XA010-0009 goes unanswered, the synchronisation included.
    f.sign.answers = [](const Received& r, int) { return r.serial != QLatin1String("XA010-0009"); };
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0009", "XA010-0006"});
    QCOMPARE(report.failedSigns(), QStringList({"XA010-0009"}));
    QStringList steps;
    for (const TransferFailure& failure : report.failures)
        steps << failure.step;
    // Every step is tried and named; none stops the send.
    QCOMPARE(steps, QStringList({"synchronisation (A0)", "clock (DA)", "brightness (DC)", "working hours (DB)",
                                 "switch-off time (A5)", "switch-on time (A6)", "random list (F8)", "random play (AC)",
                                 "program item 1 (number 1)"}));
    // The served sign still gets the full settings sequence and its one item.
    QCOMPARE(f.commands(QStringLiteral("XA010-0006")), hex("A0 DA DC DB A5 A6 F8 AC"));
    QCOMPARE(f.itemRecords(QStringLiteral("XA010-0006")).size(), 1);
}

void TestProgramTransfer::settingsOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("commands");
    // Settings-only sends carry no A0; a normal program's working hours take DB, A5 and A6, a
    // special one's only DD.
    QTest::newRow("clock") << int(SendType::ClockOnly) << int(ProgramKind::Normal) << hex("DA");
    QTest::newRow("brightness") << int(SendType::BrightnessOnly) << int(ProgramKind::Normal) << hex("DC");
    QTest::newRow("working hours") << int(SendType::WorkingHoursOnly) << int(ProgramKind::Normal) << hex("DB A5 A6");
    QTest::newRow("special periods") << int(SendType::WorkingHoursOnly) << int(ProgramKind::Special) << hex("DD");
}

void TestProgramTransfer::settingsOnly()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    QFETCH(QByteArray, commands);
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    QVERIFY(f.send(ProgramKind(kind), {"XA010-0006"}, SendType(type)).ok());
    QCOMPARE(f.commands(QStringLiteral("XA010-0006")), commands);
    // A settings-only send writes no item records and no display start.
    QVERIFY(f.itemRecords().isEmpty());
    QVERIFY(!f.port->written().endsWith("Startdisplay"));
}

void TestProgramTransfer::unreadableItemsAreReportedNotSent_data()
{
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<QString>("unreadableFamily");
    QTest::addColumn<quint8>("secondKind");
    QTest::addColumn<QString>("message");
    const QStringList twoFamilies{"XA010-0006", "XC210-0001"};
    // Kind 99 is above 30, so FakeSource has no animation code for it.
    QTest::newRow("animation outside the list")
        << twoFamilies << QString() << quint8(99) << "item 2: animation 99 is not in the animation list";
    // The text item has a bitmap path, yet fails because family XA0 is made unreadable.
    QTest::newRow("text without its bitmap") << QStringList{"XB210-0001"} << "XA0" << KindCode::kText
                                             << "item 2: picture for XA0 cannot be read (cannot read x_XA0.bmp)";
    // The first sign's family reads well: the second's must be checked too
    // before the first sign receives anything.
    QTest::newRow("second sign's family unreadable")
        << twoFamilies << "XC2" << KindCode::kText << "item 2: picture for XC2 cannot be read";
}

void TestProgramTransfer::unreadableItemsAreReportedNotSent()
{
    QFETCH(QStringList, targets);
    QFETCH(QString, unreadableFamily);
    QFETCH(quint8, secondKind);
    QFETCH(QString, message);
    Fixture f;
    f.source.unreadableFamily = unreadableFamily;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, secondKind);
    f.add(ProgramKind::Normal, 3);

    const TransferReport report = f.send(ProgramKind::Normal, targets);
    // The refusal comes from the checks made before any write, with one failure naming the item.
    QVERIFY(report.refused);
    QCOMPARE(report.failures.size(), 1);
    QVERIFY2(report.summary().startsWith(message), qPrintable(report.summary()));
    // Nothing reached the line, not even the settings, and no history was kept.
    QVERIFY(f.port->writes.isEmpty());
    QCOMPARE(f.source.historyRecorded, 0);
}

// The windows show each step and failure from the language files: every name
// a send gives has its text there, and the cause is the one that happened.
void TestProgramTransfer::everyStepAndFailureIsWorded()
{
    QStringList names;
    QList<TransferFailure> failures;
    // Collects step names from the hook and from failures; each Fixture sends several times while
    // its steps list keeps growing, so names repeats until removeDuplicates.
    auto collect = [&](Fixture& f, const TransferReport& report) {
        names += f.source.steps;
        for (const TransferFailure& failure : report.failures) {
            names << failure.step;
            failures << failure;
        }
    };
    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        Fixture f;
        f.source.pages = 2;
        f.add(kind, 2);
        f.add(kind, KindCode::kClock);
        // The second sign falls silent inside the program.
        auto answered = std::make_shared<int>(0);
        // For any other serial the || stops at its first test, so the counter advances only on
        // XA010-0007's records, and after six answers that sign stays silent.
        f.sign.answers = [answered](const Received& r, int) {
            return r.serial != QLatin1String("XA010-0007") || ++*answered <= 6;
        };
        collect(f, f.send(kind, {"XA010-0006", "XA010-0007"}));
        // The same fixture then sends each settings-only type to the served sign, adding those
        // step names.
        for (const SendType type : {SendType::ClockOnly, SendType::BrightnessOnly, SendType::WorkingHoursOnly})
            collect(f, f.send(kind, {"XA010-0006"}, type));
    }
    // A kind 99 item makes a refused send and history.historyFails a failed history, so failures
    // other than silence are collected too.
    Fixture refused;
    refused.add(ProgramKind::Normal, 2);
    refused.add(ProgramKind::Normal, 99);
    collect(refused, refused.send(ProgramKind::Normal, {"XA010-0006"}));
    Fixture history;
    history.add(ProgramKind::Normal, 2);
    history.source.historyFails = true;
    collect(history, history.send(ProgramKind::Normal, {"XA010-0006"}));

    const QStringList keys = TransferWording::keys();
    for (const QString& key : keys)
        QVERIFY2(SharedTexts::newMessageKeys().contains(key), qPrintable(key + " is not read from the language files"));
    names.removeDuplicates();
    for (const QString& name : std::as_const(names)) {
        // Each step name, numbered item and page names included, must map to one of those keys.
        const LocalText text = TransferWording::step(name);
        QVERIFY2(keys.contains(text.key), qPrintable(QStringLiteral("no words for the step \"%1\"").arg(name)));
    }
    // The numbers in a step name come back, in order, as the arguments for its text.
    QCOMPARE(TransferWording::step(QStringLiteral("program item 3/7, page 2/3")).args,
             QStringList({"3", "7", "2", "3"}));
    QCOMPARE(TransferWording::step(QStringLiteral("clock (DA)")).args, QStringList({"DA"}));

    QStringList causes;
    for (const TransferFailure& failure : std::as_const(failures))
        causes << TransferWording::cause(failure).key;
    // The silent sign gives CauseNoAnswer, and at least one other failure must map to CauseOther.
    QVERIFY2(causes.contains(QStringLiteral("CauseNoAnswer")), qPrintable(causes.join(' ')));
    QVERIFY2(causes.contains(QStringLiteral("CauseOther")), qPrintable(causes.join(' ')));
    for (const QString& cause : std::as_const(causes))
        QVERIFY2(keys.contains(cause), qPrintable(cause));
}

void TestProgramTransfer::historyFailureStopsTheSend()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.source.historyFails = true;
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006"});
    QVERIFY(!report.ok());
    // History is recorded before any port traffic, so its failure leaves the line untouched.
    QCOMPARE(report.failures.first().step, QStringLiteral("history"));
    QVERIFY(f.port->writes.isEmpty());
}

void TestProgramTransfer::theSendHoldsThePortThroughout()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, KindCode::kClock);
    // Another program tries the port before the first transaction, between
    // the transactions, and during the pauses inside them.
    PortLock other(f.link.devicePath(), f.locks.path());
    int tries = 0;
    int taken = 0;
    auto tryPort = [&] {
        ++tries;
        // A lock the probe does take is released at once, so the probe itself never holds up the
        // send.
        if (other.acquire(QString(), nullptr, 0, nullptr) == PortLock::Outcome::Taken) {
            ++taken;
            other.release();
        }
    };
    f.source.between = tryPort;
    // Reschedules itself every 20 ms of fake clock, so it also runs during each wait for an
    // answer.
    std::function<void()> everyFewMs = [&] {
        tryPort();
        f.clock->schedule(20, everyFewMs);
    };
    f.clock->schedule(0, everyFewMs);
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006", "XA010-0007"});
    QVERIFY2(report.ok(), qPrintable(report.summary()));
    // More than 100 probes shows they were spread through the waits as well as between
    // transactions.
    QVERIFY2(tries > 100, qPrintable(QString::number(tries)));
    QCOMPARE(taken, 0);
    // Once the send returns the lock is free again.
    QCOMPARE(other.acquire(QString(), nullptr, 0, nullptr), PortLock::Outcome::Taken);
}

void TestProgramTransfer::aPortAnotherProgramSendsThroughIsLeftAlone()
{
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    PortLock other(f.link.devicePath(), f.locks.path());
    // Held under the name crossedit, which the report must quote.
    QCOMPARE(other.acquire(QStringLiteral("crossedit"), nullptr, 0, nullptr), PortLock::Outcome::Taken);
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006"});
    QCOMPARE(report.failures.size(), 1);
    QCOMPARE(report.failures.first().step, QStringLiteral("port"));
    QVERIFY2(report.summary().contains(QStringLiteral("crossedit")), qPrintable(report.summary()));
    // Refused before anything: no history, no byte on the line.
    QCOMPARE(f.source.historyRecorded, 0);
    // The port is not even opened.
    QVERIFY(f.port->openedPaths.isEmpty());
}

void TestProgramTransfer::homeSource()
{
    QTemporaryDir home;
    IniFile ini(home.filePath(QStringLiteral("vivizudu.ini")));
    // The non-number, the empty entry and 300 are all absent from the list read back below.
    ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("RandomList"), QStringLiteral("001,002,x,,300,9"));
    ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("RandomList_XB"), QStringLiteral("004"));
    QCOMPARE(HomeTransferSource::randomListOf(ini, 2), hex("01 02 09")); // what is not a number is skipped
    // Class 1 reads the _XB key; classes 0 and 3 give an empty list.
    QCOMPARE(HomeTransferSource::randomListOf(ini, 1), hex("04"));
    QCOMPARE(HomeTransferSource::randomListOf(ini, 0), QByteArray());
    QCOMPARE(HomeTransferSource::randomListOf(ini, 3), QByteArray());
    // The animation codes and random lists are those taken when the send started.
    HomeTransferSource source({{7, 21}}, {{2, hex("05")}});
    // Kind 7 maps to 21 and class 2's list is 05; anything absent from these maps gives nullopt or
    // an empty list.
    QCOMPARE(source.animationCode(7), std::optional<quint8>(21));
    QCOMPARE(source.animationCode(8), std::nullopt);
    QCOMPARE(source.randomList(2), hex("05"));
    QCOMPARE(source.randomList(1), QByteArray());
    // Page sizes by family: XC 216, XA 384, XB 96.
    QCOMPARE(source.pageSize(QStringLiteral("XC2")), 216);
    QCOMPARE(source.pageSize(QStringLiteral("XA7")), 384);
    QCOMPARE(source.pageSize(QStringLiteral("XB0")), 96);

    TheAnimationItem text;
    // No such file is written in the temporary directory, so the family's bitmap cannot be read
    // and the error names the file with the family appended.
    text.dirstr = home.filePath(QStringLiteral("Texte.0_3.bmp"));
    QString error;
    QVERIFY(!source.signBytes(text, QStringLiteral("XA0"), &error));
    QVERIFY2(error.contains(QStringLiteral("Texte.0_3_XA0.bmp")), qPrintable(error));
}

void TestProgramTransfer::cancelStopsTheSendAndNamesTheSignsNotDone_data()
{
    QTest::addColumn<bool>("silent");      // the signs never answer
    QTest::addColumn<int>("cancelAtMs");   // when the cancel comes, on the link's clock; -1 never
    QTest::addColumn<int>("cancelAtSign"); // or as the steps of this sign begin; -1 never
    QTest::addColumn<bool>("cancelAtEnd"); // or once the last sign acknowledged its last item
    QTest::addColumn<QStringList>("sent"); // the signs every step reached, and started
    QTest::addColumn<QStringList>("cancelled");
    // The first sign has its whole program: it is still started.
    QTest::newRow("between two signs") << false << -1 << 1 << false << QStringList{"XA010-0006"}
                                       << QStringList{"XA010-0007"};
    // cancelAtMs 0 sets the flag before send is called.
    QTest::newRow("before anything") << false << 0 << -1 << false << QStringList{}
                                     << QStringList{"XA010-0006", "XA010-0007"};
    // Waiting for a sign that never answers: the wait itself ends.
    QTest::newRow("during a silent wait")
        << true << 1500 << -1 << false << QStringList{} << QStringList{"XA010-0006", "XA010-0007"};
    // The cancel falls 1 ms after the answer to the second sign's last item.
    QTest::newRow("after the last item, before the start")
        << false << -1 << -1 << true << QStringList{"XA010-0006", "XA010-0007"} << QStringList{};
}

void TestProgramTransfer::cancelStopsTheSendAndNamesTheSignsNotDone()
{
    QFETCH(bool, silent);
    QFETCH(int, cancelAtMs);
    QFETCH(int, cancelAtSign);
    QFETCH(bool, cancelAtEnd);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, cancelled);
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, 3);
    std::atomic_bool cancel{cancelAtMs == 0};
    // Fake-clock time of the cancel, compared with the time the send returns.
    qint64 cancelledAt = 0;
    auto cancelNow = [&] {
        cancel.store(true);
        cancelledAt = f.clock->now();
    };
    f.sign.answers = [&](const Received& r, int) {
        // Item records carry their item number as the command; the answer comes 10 ms later.
        if (cancelAtEnd && r.serial == QLatin1String("XA010-0007") && r.command == 2)
            f.clock->schedule(11, cancelNow);
        return !silent;
    };
    f.link.setCancelFlag(&cancel);
    if (cancelAtMs > 0)
        f.clock->schedule(cancelAtMs, cancelNow);
    f.source.between = [&] {
        // beforeSign appends before calling between, so looked holds cancelAtSign + 1 entries as
        // that sign begins; the >= 0 test keeps the -1 rows from matching when recordHistory calls
        // between with looked still empty.
        if (f.source.looked.size() == cancelAtSign + 1 && cancelAtSign >= 0)
            cancelNow();
    };
    int writtenAtCancel = -1;
    const auto onWrite = f.port->onWrite;
    f.port->onWrite = [&](const QByteArray& bytes) {
        // The port already holds the new byte, so size - 1 marks the first byte written once the
        // cancel was set.
        if (cancel.load() && writtenAtCancel < 0)
            writtenAtCancel = int(f.port->written().size()) - 1;
        onWrite(bytes);
    };

    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006", "XA010-0007"});
    QVERIFY(cancel.load());
    // Signs whose turn was cut short are listed as cancelled.
    QCOMPARE(report.cancelledSigns, cancelled);
    // A cancel is no failure of a sign; the send is whole only when every sign got everything.
    QVERIFY2(report.failures.isEmpty(), qPrintable(report.summary()));
    QCOMPARE(report.ok(), cancelled.isEmpty());
    for (const QString& serial : sent)
        QCOMPARE(report.outcomeOf(serial), TransferReport::SignOutcome::Sent);
    for (const QString& serial : cancelled)
        QCOMPARE(report.outcomeOf(serial), TransferReport::SignOutcome::Cancelled);
    // After the cancel the line is quiet, but for the start of the signs
    // that received everything.
    const QByteArray written = f.port->written();
    QCOMPARE(written.endsWith("Startdisplay"), !sent.isEmpty());
    // At most one display start, and only when some sign received everything.
    QCOMPARE(written.count("Startdisplay"), sent.isEmpty() ? 0 : 1);
    QByteArray afterCancel = writtenAtCancel < 0 ? QByteArray() : written.mid(writtenAtCancel);
    afterCancel.replace("Startdisplay", "");
    // Apart from the display start nothing follows the cancel, except up to two bytes when it
    // comes after the last acknowledgement.
    QVERIFY2(afterCancel.size() <= (cancelAtEnd ? 2 : 0), afterCancel.toHex(' ').constData());
    // The send must return within one second of fake clock after the cancel.
    QVERIFY2(f.clock->now() - cancelledAt < 1000, qPrintable(QString::number(f.clock->now() - cancelledAt)));
    // The sign cancelled before its own steps got only the synchronisation all get first.
    for (const Received& r : f.sign.records) {
        if (cancelAtSign >= 0 && !sent.contains(r.serial))
            QCOMPARE(r.command, quint8(0xA0));
    }
}

void TestProgramTransfer::oneMeasureForTheWholeSend_data()
{
    QTest::addColumn<SendType>("type");
    QTest::addColumn<QString>("silent"); // a sign that never answers; empty for none
    QTest::newRow("program, both signs served") << SendType::ProgramWithSettings << QString();
    QTest::newRow("program, one sign silent") << SendType::ProgramWithSettings << QStringLiteral("XA010-0006");
    QTest::newRow("hours alone") << SendType::WorkingHoursOnly << QString();
}

// One bar for every sign and step: it never goes back, and it is full only
// when everything went out.
void TestProgramTransfer::oneMeasureForTheWholeSend()
{
    QFETCH(SendType, type);
    QFETCH(QString, silent);
    Fixture f;
    f.add(ProgramKind::Normal, 2);
    f.add(ProgramKind::Normal, 3);
    // Every record addressed to the silent serial goes unanswered.
    f.sign.answers = [&](const Received& r, int) { return r.serial != silent; };
    const TransferReport report = f.send(ProgramKind::Normal, {"XA010-0006", "XA010-0007"}, type);
    const QList<int>& percents = f.source.percents;
    QVERIFY(!percents.isEmpty());
    // Each reported percent is at least the one before it.
    for (int i = 1; i < percents.size(); ++i)
        QVERIFY2(percents.at(i) >= percents.at(i - 1),
                 qPrintable(QStringLiteral("%1 after %2 at %3").arg(percents.at(i)).arg(percents.at(i - 1)).arg(i)));
    QCOMPARE(report.ok(), silent.isEmpty());
    QCOMPARE(percents.last() == 100, report.ok());
    // 100 is reported exactly once on success and never otherwise.
    QCOMPARE(percents.count(100), report.ok() ? 1 : 0);
}

// Runs the cases without a GUI application object; the moc include supplies the Q_OBJECT code for
// the class defined in this file.
QTEST_GUILESS_MAIN(TestProgramTransfer)
#include "TestProgramTransfer.moc"
