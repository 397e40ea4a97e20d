// crossctl sends a program file to virtual signs: every record each sign
// receives, byte for byte where the sign's firmware depends on it, the
// numbering and paging of the items, and the retries and failures of signs
// that answer wrong or fall silent.

#include "BitmapFile.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "RenderFamily.h"
#include "TLedProgram.h"
#include "support/ProcessText.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"

#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <iterator>
#include <memory>
#include <sys/types.h>

namespace {

const QString kSign = QStringLiteral("XA010-0006");
// The family of kSign: 48 x 16 dots, pages of 96 bytes.
const QString kFamily = QStringLiteral("XA0");
constexpr int kPanelHeight = 16;
constexpr int kPageWidth = 3 * kPanelHeight;
// A silent sign costs every wait of the sequence: about two minutes.
constexpr int kLongestSendMs = 280000;

struct Result
{
    bool finished = false;
    int status = -1;
    QString err;
    QString out;
};

// Entry and exit effect 1, speed 3, pause 5, nothing else set.
TheAnimationItem programItem(quint8 kindCode, const QString& text)
{
    TheAnimationItem item;
    item.nameint = kindCode;
    item.inmodeint = item.outmodeint = 1;
    item.inspeed = 3;
    item.stoptime = 5;
    item.datastring = text;
    return item;
}

TheAnimationItem animation(quint8 position)
{
    return programItem(position, QStringLiteral("Croix"));
}

TheAnimationItem clockItem()
{
    return programItem(KindCode::kClock, QStringLiteral("Heure"));
}

// The page bytes of the text bitmaps below: page k lights its row k % 16,
// each 8-dot strip being one byte per row.
QByteArray pageBytes(int k)
{
    QByteArray bytes;
    for (int strip = 0; strip < kPageWidth / 8; ++strip) {
        for (int y = 0; y < kPanelHeight; ++y)
            bytes.append(y == k % kPanelHeight ? '\xFF' : '\0');
    }
    return bytes;
}

// A home with the animation list and language of vivizudu.ini; it saves
// program files and runs crossctl on them.
struct Home
{
    QTemporaryDir dir;

    explicit Home(const QString& animationList = QStringLiteral("3,4"),
                  const QString& language = QStringLiteral("FRANCAIS"))
    {
        IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
        ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("XAList"), animationList);
        ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("RandomList"), QStringLiteral("003"));
        if (!language.isEmpty())
            ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), language);
    }

    // A text item with its rendered bitmap of the given number of pages for
    // kSign's family. The file goes once the program is saved: what is sent
    // must come through the program file.
    TheAnimationItem text(const QString& name, int pages)
    {
        TheAnimationItem text = programItem(KindCode::kText, name);
        text.dirstr = dir.filePath(QStringLiteral("Texte.%1_%1.bmp").arg(m_rendered.size()));
        QImage image(pages * kPageWidth, kPanelHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int k = 0; k < pages; ++k) {
            for (int x = 0; x < kPageWidth; ++x)
                image.setPixel(k * kPageWidth + x, k % kPanelHeight, qRgb(255, 0, 0));
        }
        QString error;
        const QString path = RenderFamily::bitmapPath(text.dirstr, kFamily);
        if (!BitmapFile::write4Bit(path, image, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        m_rendered << path;
        return text;
    }

    // The program file of these items.
    QString save(const QList<TheAnimationItem>& items, ProgramKind kind = ProgramKind::Normal)
    {
        ProgramStore store;
        for (const TheAnimationItem& entry : items) {
            if (!store.createPending(kind, entry, entry.datastring) || !store.commitPending(kind))
                QTest::qFail("the program is full", __FILE__, __LINE__);
        }
        const QString path =
            dir.filePath(kind == ProgramKind::Normal ? QStringLiteral("program.db") : QStringLiteral("special.db"));
        ProgramFileContext context;
        context.home = dir.path();
        QString error;
        if (!ProgramFile::save(path, store, kind, context, &error))
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        for (const QString& rendered : std::as_const(m_rendered))
            QFile::remove(rendered);
        return path;
    }

    Result crossctl(const QString& port, const QStringList& arguments, int waitMs = kLongestSendMs) const
    {
        const std::unique_ptr<QProcess> process = start(port, arguments);
        return finish(*process, waitMs);
    }

    // crossctl on a terminal (script(1) gives it a pseudo-terminal); what it
    // writes to stdout and stderr both land in err.
    Result crossctlOnTerminal(const QString& port, const QStringList& arguments) const
    {
        QStringList words = {QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")),
                             QStringLiteral("--home"), dir.path(), QStringLiteral("--port"), port};
        words += arguments;
        for (QString& word : words)
            word = QLatin1Char('\'') + word.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
        QProcess process;
        process.start(QStringLiteral("script"),
                      {QStringLiteral("-qefc"), words.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
        Result result = finish(process);
        result.err = result.out;
        return result;
    }

    // crossctl running in the background, for several at once.
    std::unique_ptr<QProcess> start(const QString& port, const QStringList& arguments) const
    {
        auto process = std::make_unique<QProcess>();
        process->start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")),
                       QStringList{QStringLiteral("--home"), dir.path(), QStringLiteral("--port"), port} + arguments);
        return process;
    }

    static Result finish(QProcess& process, int waitMs = kLongestSendMs)
    {
        Result result;
        result.finished = process.waitForFinished(waitMs);
        if (!result.finished)
            process.kill();
        result.status = process.exitCode();
        result.err = processText(process.readAllStandardError());
        result.out = processText(process.readAllStandardOutput());
        return result;
    }

private:
    QStringList m_rendered;
};

bool isStart(const QJsonObject& record)
{
    return record.value(QStringLiteral("text")).toString() == QLatin1String("Startdisplay");
}

// The sign's log once it has read the whole send: crossctl may end before
// the sign has taken its last bytes.
QList<QJsonObject> recordsOfSend(VirtualSignProcess& sign)
{
    if (sign.settle() < 0)
        qWarning("the virtual sign did not settle; its log may be short");
    return sign.records();
}

QStringList commandsOf(const QList<QJsonObject>& records, const QString& serial)
{
    QStringList commands;
    for (const QJsonObject& r : records) {
        if (r.value(QStringLiteral("serial")).toString() == serial)
            commands << r.value(QStringLiteral("command")).toString();
    }
    return commands;
}

bool isItem(const QJsonObject& record)
{
    return record.contains(QStringLiteral("item"));
}

QList<QJsonObject> itemRecords(const QList<QJsonObject>& records)
{
    QList<QJsonObject> items;
    std::copy_if(records.cbegin(), records.cend(), std::back_inserter(items), isItem);
    return items;
}

// The data of an item record: from offset 41 (28 into the payload) to the sum.
QByteArray dataOf(const QJsonObject& record)
{
    const QByteArray payload = QByteArray::fromHex(record.value(QStringLiteral("payload")).toString().toLatin1());
    return payload.mid(28, payload.size() - 29);
}

// "number kind page data" per item record, the data as hexadecimal when it
// is one byte, else as its size.
QStringList itemSummary(const QList<QJsonObject>& records)
{
    QStringList lines;
    for (const QJsonObject& r : itemRecords(records)) {
        const QByteArray data = dataOf(r);
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(r.value(QStringLiteral("item")).toInt())
                     .arg(r.value(QStringLiteral("kind")).toString(), r.value(QStringLiteral("page")).toString(),
                          data.size() == 1 ? QString::fromLatin1(data.toHex().toUpper())
                                           : QString::number(data.size()));
    }
    return lines;
}

// The bytes of the program transaction: from the preamble before its first
// item record to the end mark after the last.
QByteArray programTransaction(const QList<QJsonObject>& records)
{
    QByteArray bytes;
    bool inside = false;
    for (const QJsonObject& r : records) {
        inside = inside || isItem(r);
        if (!inside)
            continue;
        bytes += QByteArray::fromHex(r.value(QStringLiteral("bytes")).toString().toLatin1());
        if (r.value(QStringLiteral("type")).toString() == QLatin1String("end"))
            break;
    }
    return bytes;
}

// Runs "send --random no" of a program to kSign played alone, with any fault.
struct SingleSend
{
    VirtualSignProcess sign;
    bool ready = false;
    Result result;
    QList<QJsonObject> records;

    SingleSend(const Home& home, const QString& program, const QStringList& options = {},
               const QStringList& sendFlags = {})
        : sign({kSign}, options)
        , ready(sign.ready())
    {
        if (!ready)
            return;
        result = home.crossctl(sign.link,
                               QStringList{QStringLiteral("send"), QStringLiteral("--random"), QStringLiteral("no")} +
                                   sendFlags + QStringList{program, kSign});
        records = recordsOfSend(sign);
    }
};

} // namespace

class TestSendEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programToTwoSynchronisedSigns();
    void aSilentSignIsNamedAndTheOtherServed();
    void workedExampleByteForByte();
    void specialProgram();
    void textItemsArePaged();
    void animationCodesFollowTheLanguage_data();
    void animationCodesFollowTheLanguage();
    void itemAcknowledgedOnSecondAttempt();
    void itemAlwaysAnsweredWrongEndsTheProgram();
    void progressOnATerminalOnly();
    void refusedProgramSendsNothing_data();
    void refusedProgramSendsNothing();
    void twoSendsAtOnceNeverInterleave();
    void aSecondSendIsRefusedWhileOneRuns();
    void settingsFromAnUnreadableConfigurationAreNotSent_data();
    void settingsFromAnUnreadableConfigurationAreNotSent();
    void aSignalCancelsTheSend_data();
    void aSignalCancelsTheSend();
};

void TestSendEndToEnd::programToTwoSynchronisedSigns()
{
    Home home;
    const QString program = home.save({animation(1), programItem(KindCode::kDate, QStringLiteral("Date")), clockItem(),
                                       programItem(KindCode::kTemperature, QStringLiteral("Temperature")),
                                       home.text(QStringLiteral("Bonjour"), 2)});
    VirtualSignProcess sign({QStringLiteral("XA010-0006"), QStringLiteral("XA010-0007")});
    QVERIFY(sign.ready());
    const Result result =
        home.crossctl(sign.link, {"send", "--sync", "--random", "no", program, "XA010-0006", "XA010-0007"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    const QList<QJsonObject> records = recordsOfSend(sign);
    const QStringList expected = {"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "02", "03", "04", "05", "05"};
    for (const QString& serial : {QStringLiteral("XA010-0006"), QStringLiteral("XA010-0007")}) {
        QCOMPARE(commandsOf(records, serial), expected);
        QList<QJsonObject> ofSign;
        std::copy_if(records.cbegin(), records.cend(), std::back_inserter(ofSign),
                     [&](const QJsonObject& r) { return r.value(QStringLiteral("serial")).toString() == serial; });
        QCOMPARE(itemSummary(ofSign),
                 QStringList({"1 03 01 03", "2 F2 01 F2", "3 F3 01 F3", "4 F4 01 F4", "5 F5 20 96", "5 F5 21 96"}));
    }
    // Both signs follow the first one.
    QCOMPARE(records.at(1).value(QStringLiteral("payload")).toString(),
             QString::fromLatin1(QByteArray("XA010-0006").toHex().toUpper()) + QStringLiteral("1D"));
    QVERIFY(isStart(records.last()));
}

void TestSendEndToEnd::aSilentSignIsNamedAndTheOtherServed()
{
    // Every step of a whole program to a silent sign is checked with the
    // injected clock; in real time the shortest send waits out one step.
    Home home;
    VirtualSignProcess sign({QStringLiteral("XA010-0006")});
    QVERIFY(sign.ready());
    const Result result = home.crossctl(sign.link, {"brightness", "XA010-0009", "XA010-0006"});
    QVERIFY2(result.status == 1, qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("crossctl: failed: XA010-0009: brightness (DC)")),
             qPrintable(result.err));
    QVERIFY(!result.err.contains(QStringLiteral("XA010-0006:")));
    QCOMPARE(commandsOf(sign.records(), QStringLiteral("XA010-0006")), QStringList({"DC"}));
}

void TestSendEndToEnd::workedExampleByteForByte()
{
    // Animation 21 at the first position, sent in French under its own number.
    Home home(QStringLiteral("21"));
    const SingleSend send(home, home.save({animation(1)}));
    QVERIFY(send.ready);
    QVERIFY2(send.result.status == 0, qPrintable(send.result.err));
    const QByteArray expected = QByteArray::fromHex("55FF55"
                                                    "FF00 58413031302D30303036 01"
                                                    "000000000000000000000000000000"
                                                    "01 00000000 00 01 01 03 05 00 15 01 15 15 FF27"
                                                    "FF28");
    QCOMPARE(programTransaction(send.records).toHex(' ').toUpper(), expected.toHex(' ').toUpper());
}

void TestSendEndToEnd::specialProgram()
{
    Home home;
    const SingleSend send(home, home.save({animation(1), animation(2)}, ProgramKind::Special), {},
                          {QStringLiteral("--special")});
    QVERIFY(send.ready);
    QVERIFY2(send.result.status == 0, qPrintable(send.result.err));
    // Special periods instead of working hours; no switch times, no random play.
    QCOMPARE(commandsOf(send.records, kSign), QStringList({"A0", "DA", "DE", "DD", "64", "65"}));
    QCOMPARE(itemSummary(send.records), QStringList({"100 03 01 03", "101 04 01 04"}));
}

void TestSendEndToEnd::textItemsArePaged()
{
    Home home;
    const QString program =
        home.save({home.text(QStringLiteral("Long"), 12), home.text(QStringLiteral("Short"), 3), animation(1)});
    const SingleSend send(home, program);
    QVERIFY(send.ready);
    QVERIFY2(send.result.status == 0, qPrintable(send.result.err));
    // Twelve pages take two item numbers: the first eight under one, the rest under the next.
    QCOMPARE(itemSummary(send.records),
             QStringList({"1 F6 C0 96", "1 F6 C1 96", "1 F6 C2 96", "1 F6 C3 96", "1 F6 C4 96", "1 F6 C5 96",
                          "1 F6 C6 96", "1 F6 C7 96", "2 F7 C8 96", "2 F7 C9 96", "2 F7 CA 96", "2 F7 CB 96",
                          "3 F5 30 96", "3 F5 31 96", "3 F5 32 96", "4 03 01 03"}));
    const QList<QJsonObject> items = itemRecords(send.records);
    for (int k = 0; k < 12; ++k)
        QCOMPARE(dataOf(items.at(k)).toHex(), pageBytes(k).toHex());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(dataOf(items.at(12 + k)).toHex(), pageBytes(k).toHex());
    for (const QJsonObject& record : items)
        QVERIFY2(record.value(QStringLiteral("sum_ok")).toBool(),
                 qPrintable(record.value(QStringLiteral("bytes")).toString()));
}

void TestSendEndToEnd::animationCodesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("items");
    // Animations 17 and 6 at the first two positions.
    QTest::newRow("FRANCAIS: the numbers") << QStringLiteral("FRANCAIS") << QStringList({"1 11 01 11", "2 06 01 06"});
    QTest::newRow("ENGLISH: 88 and 82") << QStringLiteral("ENGLISH") << QStringList({"1 58 01 58", "2 52 01 52"});
    // A home without a language speaks the system's; one without animation codes of its own sends the Italian ones.
    QTest::newRow("another language: as ITALIANO")
        << QStringLiteral("Chinese") << QStringList({"1 57 01 57", "2 51 01 51"});
}

void TestSendEndToEnd::animationCodesFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, items);
    Home home(QStringLiteral("17,6"), language);
    const SingleSend send(home, home.save({animation(1), animation(2)}));
    QVERIFY(send.ready);
    QVERIFY2(send.result.status == 0, qPrintable(send.result.err));
    QCOMPARE(itemSummary(send.records), items);
}

void TestSendEndToEnd::itemAcknowledgedOnSecondAttempt()
{
    // Answers 1 to 8 go to A0, DA, DC, DB, A5, A6, F8 and AC; the 9th is the first item's.
    Home home;
    const SingleSend send(home, home.save({animation(1), clockItem()}),
                          {QStringLiteral("--fault"), QStringLiteral("wrong-echo-at=9")});
    QVERIFY(send.ready);
    QVERIFY2(send.result.status == 0, qPrintable(send.result.err));
    QCOMPARE(itemSummary(send.records), QStringList({"1 03 01 03", "1 03 01 03", "2 F3 01 F3"}));
    const QList<QJsonObject> items = itemRecords(send.records);
    QCOMPARE(items.at(0).value(QStringLiteral("answer")).toString(), QStringLiteral("02"));
    QCOMPARE(items.at(1).value(QStringLiteral("answer")).toString(), QStringLiteral("03"));
    // Piped, nothing but the outcome.
    QVERIFY2(!send.result.err.contains(QLatin1Char('\r')), qPrintable(send.result.err));
    QCOMPARE(send.result.out, QStringLiteral("sent to %1 (history record 1)\n").arg(kSign));
    // The repetition is the record alone: the preamble went once, before the first attempt.
    QCOMPARE(items.at(0).value(QStringLiteral("bytes")).toString(),
             QStringLiteral("55FF55") + items.at(1).value(QStringLiteral("bytes")).toString());
}

void TestSendEndToEnd::itemAlwaysAnsweredWrongEndsTheProgram()
{
    Home home;
    const SingleSend send(home, home.save({animation(1), clockItem()}),
                          {QStringLiteral("--fault"), QStringLiteral("wrong-echo")});
    QVERIFY(send.ready);
    QCOMPARE(send.result.status, 1);
    QCOMPARE(itemSummary(send.records), QStringList(5, QStringLiteral("1 03 01 03")));
    QVERIFY2(send.result.err.contains(kSign + QStringLiteral(": program item 1 (number 1): ")),
             qPrintable(send.result.err));
    QVERIFY2(send.result.err.contains(QStringLiteral("crossctl: failed: ") + kSign), qPrintable(send.result.err));
}

void TestSendEndToEnd::progressOnATerminalOnly()
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script(1) is not installed");
    Home home;
    const QString program = home.save({animation(1), clockItem()});
    VirtualSignProcess sign({kSign}, {QStringLiteral("--fault"), QStringLiteral("wrong-echo-at=9")});
    QVERIFY(sign.ready());
    const Result result = home.crossctlOnTerminal(sign.link, {"send", "--random", "no", program, kSign});
    QCOMPARE(result.status, 0);
    // The bar redrawn in place, with the sign, each step and the repeated attempt.
    for (const QString& shown :
         {QStringLiteral("\r["), kSign, QStringLiteral("clock (DA)"), QStringLiteral("program item 1/2 (attempt 2)"),
          QStringLiteral("program item 2/2"), QStringLiteral("[####################] 100 %")})
        QVERIFY2(result.err.contains(shown), qPrintable(shown + QStringLiteral(" not in: ") + result.err));
}

void TestSendEndToEnd::refusedProgramSendsNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("bitmap named after the configuration") << "dirtext = 'C:\\Cross\\vivizudu.ini'"
                                                          << "item 2: the bitmap file name \"vivizudu.ini\"";
    QTest::newRow("bitmap name leaving the home") << "dirtext = '../x'"
                                                  << "item 2: the bitmap file name \"x\"";
    // With a brightness of its own, which must not reach the configuration.
    QTest::newRow("picture that is no bitmap") << "Picture1 = X'424D00000000', Bright = 0"
                                               << "item 2: the picture for XA0 cannot be read";
    QTest::newRow("picture smaller than a page") << "Picture1 = (SELECT Picture1 FROM program WHERE name = '239'), "
                                                    "Bright = 0"
                                                 << "item 2: picture for XA0 cannot be read";
}

void TestSendEndToEnd::refusedProgramSendsNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    Home home;
    const QString program = home.save({clockItem(), home.text(QStringLiteral("Bonjour"), 2)});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("edit"));
        db.setDatabaseName(program);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("UPDATE program SET %1 WHERE name = '241'").arg(change)),
                 qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("edit"));
    // The program's own bitmaps leave the home as a received file finds it.
    for (const QString& bitmap : QDir(home.dir.path()).entryList({QStringLiteral("Texte*")}, QDir::Files))
        QVERIFY(QFile::remove(home.dir.filePath(bitmap)));
    const QByteArray iniBefore = readFile(home.dir.filePath(QStringLiteral("vivizudu.ini")));
    const QStringList filesBefore = QDir(home.dir.path()).entryList(QDir::Files);

    VirtualSignProcess sign({kSign});
    QVERIFY(sign.ready());
    const Result result = home.crossctl(sign.link, {"send", "--random", "no", program, kSign});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Nothing of a refused file reaches the home, and crossctl refused before it opened the port.
    QCOMPARE(readFile(home.dir.filePath(QStringLiteral("vivizudu.ini"))), iniBefore);
    QCOMPARE(QDir(home.dir.path()).entryList(QDir::Files), filesBefore);
    QCOMPARE(sign.settle(), 0);
}

void TestSendEndToEnd::twoSendsAtOnceNeverInterleave()
{
    Home home;
    const QString program = home.save({animation(1), clockItem()});
    VirtualSignProcess sign({kSign});
    QVERIFY(sign.ready());
    const QStringList send{"send", "--random", "no", program, kSign};
    const std::unique_ptr<QProcess> first = home.start(sign.link, send);
    const std::unique_ptr<QProcess> second = home.start(sign.link, send);
    const Result results[] = {Home::finish(*first), Home::finish(*second)};

    // The later one waits for the earlier; if that takes longer than it
    // waits, it refuses without a byte. Never do both go half way.
    int completed = 0;
    for (const Result& result : results) {
        QVERIFY2(result.status == 0 || result.status == 1, qPrintable(result.err));
        if (result.status == 0)
            ++completed;
        else
            QVERIFY2(result.err.contains(QStringLiteral("another program is sending through ") + sign.link),
                     qPrintable(result.err));
    }
    QVERIFY(completed >= 1);
    const QStringList once = {"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "02"};
    QStringList expected;
    for (int i = 0; i < completed; ++i)
        expected += once;
    QCOMPARE(commandsOf(recordsOfSend(sign), kSign), expected);
}

void TestSendEndToEnd::aSecondSendIsRefusedWhileOneRuns()
{
    // Three twelve-page texts at the line's real speed: several seconds, far
    // longer than a second send waits for the port.
    Home home;
    const QString program = home.save({home.text(QStringLiteral("One"), 12), home.text(QStringLiteral("Two"), 12),
                                       home.text(QStringLiteral("Three"), 12)});
    VirtualSignProcess sign({kSign}, {QStringLiteral("--baud"), QStringLiteral("9600")});
    QVERIFY(sign.ready());
    const QStringList send{"send", "--random", "no", program, kSign};
    const std::unique_ptr<QProcess> running = home.start(sign.link, send);
    QVERIFY(running->waitForStarted());
    const qint64 pid = running->processId();
    for (int i = 0; i < 100 && sign.records().isEmpty(); ++i)
        QTest::qWait(50);
    QVERIFY(!sign.records().isEmpty());

    const Result refused = home.crossctl(sign.link, {"set-clock", kSign});
    const Result completed = Home::finish(*running);
    QVERIFY2(completed.status == 0, qPrintable(completed.err));
    QCOMPARE(refused.status, 1);
    // It names the program that sends: its process and its command.
    QVERIFY2(refused.err.contains(QStringLiteral("another program is sending through %1 (%2): process %3, crossctl ")
                                      .arg(sign.link, QFileInfo(sign.link).canonicalFilePath())
                                      .arg(pid)),
             qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QStringLiteral(" send --random no ") + program + QLatin1Char(' ') + kSign),
             qPrintable(refused.err));
    // Nothing of the refused command reached the sign: one clock, the send's.
    const QList<QJsonObject> records = recordsOfSend(sign);
    QCOMPARE(commandsOf(records, kSign).count(QStringLiteral("DA")), 1);
    QVERIFY(isStart(records.last()));
}

void TestSendEndToEnd::settingsFromAnUnreadableConfigurationAreNotSent_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("hours") << QStringList{"hours", kSign};
    QTest::newRow("brightness") << QStringList{"brightness", kSign};
    QTest::newRow("program") << QStringList{"send", "--random", "no", "PROGRAM", kSign};
}

void TestSendEndToEnd::settingsFromAnUnreadableConfigurationAreNotSent()
{
    QFETCH(QStringList, command);
    Home home;
    const QString program = home.save({clockItem()});
    command.replaceInStrings(QStringLiteral("PROGRAM"), program);
    // Over the size the configuration may have: its keys would read as the defaults.
    QFile ini(home.dir.filePath(QStringLiteral("vivizudu.ini")));
    QVERIFY(ini.open(QIODevice::Append));
    QVERIFY(ini.write(QByteArray(5 * 1024 * 1024, ';')) > 0);
    ini.close();
    VirtualSignProcess sign({kSign});
    QVERIFY(sign.ready());

    const Result result = home.crossctl(sign.link, command);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(QStringLiteral("vivizudu.ini")) &&
                 result.err.contains(QStringLiteral("nothing was sent")),
             qPrintable(result.err));
    QVERIFY(recordsOfSend(sign).isEmpty());
}

void TestSendEndToEnd::aSignalCancelsTheSend_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("SIGINT") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

void TestSendEndToEnd::aSignalCancelsTheSend()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    // A sign that never answers: the send would wait out every attempt.
    Home home;
    const QString program = home.save({clockItem()});
    VirtualSignProcess sign({kSign}, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QVERIFY(sign.ready());
    const std::unique_ptr<QProcess> running = home.start(sign.link, {"send", "--random", "no", program, kSign});
    QVERIFY(running->waitForStarted());
    for (int i = 0; i < 200 && sign.records().isEmpty(); ++i)
        QTest::qWait(50);
    QVERIFY(!sign.records().isEmpty());

    ::kill(pid_t(running->processId()), signal);
    const Result result = Home::finish(*running, 10000);
    QVERIFY(result.finished);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(QStringLiteral("crossctl: cancelled: ") + kSign), qPrintable(result.err));
    // Recorded as cancelled, neither sent nor failed.
    const Result history = home.crossctl(sign.link, {"--json", "history"});
    QVERIFY2(history.out.contains(QStringLiteral("\"outcome\": \"cancelled\"")), qPrintable(history.out));
}

QTEST_GUILESS_MAIN(TestSendEndToEnd)
#include "TestSendEndToEnd.moc"
