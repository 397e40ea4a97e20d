// The bytes on the line: CRC, stuffing, command frames, payloads and the
// judging of answers, byte for byte.

#include "CommandFrame.h"
#include "Crc16.h"
#include "SerialNumber.h"
#include "SignCommands.h"
#include "StuffedFrame.h"

#include "support/Hex.h"

#include <QLocale>
#include <QTest>

namespace {

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crcCheckValue();
    void stuffing_data();
    void stuffing();
    void versionQueryFrame();
    void commandFrames_data();
    void commandFrames();
    void expectedEcho_data();
    void expectedEcho();
    void clockPayload();
    void monthFromCounter_data();
    void monthFromCounter();
    void decodeVersion_data();
    void decodeVersion();
    void statusAnswer_data();
    void statusAnswer();
    void serialNumbers_data();
    void serialNumbers();
};

void TestFrames::crcCheckValue()
{
    // Empty input gives 0, and the second check value is the same test string every CRC-16 variant
    // is quoted with.
    QCOMPARE(Crc16("123456789"), quint16(0x31C3));
    QCOMPARE(Crc16(QByteArray()), quint16(0));
    // This is the unstuffed body of the frame in versionQueryFrame. Its CRC 0x7D27 is written high
    // byte first, and its 7D is stuffed there to 7D E1, giving 7D E1 27.
    QCOMPARE(Crc16(hex("01 58 41 30 31 30 2D 30 30 30 37 E4 00 00")), quint16(0x7D27));
}

void TestFrames::stuffing_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("stuffed");
    // Each of the seven special bytes becomes 7D followed by E1 through E7, in the order listed.
    QTest::newRow("every special byte") << hex("7D 7E 55 FF F0 A5 A6")
                                        << hex("7D E1 7D E2 7D E3 7D E4 7D E5 7D E6 7D E7");
    // Neighbours of special values, and the code bytes E1 and E2 themselves, pass through
    // unchanged.
    QTest::newRow("other bytes pass") << hex("00 01 7C 7F E1 E2 54 56") << hex("00 01 7C 7F E1 E2 54 56");
    QTest::newRow("mixed") << hex("01 7E 02") << hex("01 7D E2 02");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestFrames::stuffing()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, stuffed);
    QCOMPARE(StuffedFrame::StuffBytes(plain), stuffed);
    // value_or("?") turns a failed unstuff into a visible mismatch instead of an empty result.
    QCOMPARE(StuffedFrame::UnstuffBytes(stuffed).value_or("?"), plain);
    // An escape byte at the end, and an escape followed by a byte outside the code set, both give
    // no value.
    QVERIFY(!StuffedFrame::UnstuffBytes(hex("01 7D")).has_value());
    QVERIFY(!StuffedFrame::UnstuffBytes(hex("7D 00")).has_value());
}

void TestFrames::versionQueryFrame()
{
    const QByteArray frame =
        StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, "XA010-0007", StuffedFrame::kVersion);
    // Layout: 7E, the sender byte (01 for kFromPc), ten address bytes, command E4, a two-byte
    // payload length, the CRC and a closing 7E.
    QCOMPARE(frame, hex("7E 01 58 41 30 31 30 2D 30 30 30 37 E4 00 00 7D E1 27 7E"));
    // Payload length high byte first; a length byte that needs stuffing is stuffed.
    const QByteArray payload(0x55, 'x');
    const QByteArray big = StuffedFrame::BuildStuffedFrame(1, "XA010-0007", 0xE2, payload);
    // An 85-byte payload has the length bytes 00 55, found from offset 13, and 55 is stuffed to 7D
    // E3.
    QCOMPARE(big.mid(13, 3), hex("00 7D E3"));
}

void TestFrames::commandFrames_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("frame");

    const QByteArray address = hex("58 41 30 31 30 2D 30 30 30 36");
    // These frames are not stuffed. They start with 55 FF 55 FF 00 and the address, and end with
    // FF 28 after the command and payload.
    QTest::newRow("outline 1") << CommandFrame::body("XA010-0006", SignCommands::Outline,
                                                     SignCommands::outlinePayload(1))
                               << hex("55 FF 55 FF 00") + address + hex("E0 01 01 FF 28");
    // The last payload byte is the sum of those before it: 01+01 gives 02, 01+00 gives 01, and a
    // single value is followed by itself, as FD FD for -3.
    QTest::newRow("synchronise and random") << CommandFrame::body("XA010-0006", SignCommands::SynchroniseRandom,
                                                                  SignCommands::synchroniseRandomPayload(true, true))
                                            << hex("55 FF 55 FF 00") + address + hex("AD 01 01 02 FF 28");
    QTest::newRow("synchronise only") << CommandFrame::body("XA010-0006", SignCommands::SynchroniseRandom,
                                                            SignCommands::synchroniseRandomPayload(true, false))
                                      << hex("55 FF 55 FF 00") + address + hex("AD 01 00 01 FF 28");
    QTest::newRow("temperature -3") << CommandFrame::body("XA010-0006", SignCommands::TemperatureCorrection,
                                                          SignCommands::temperaturePayload(-3))
                                    << hex("55 FF 55 FF 00") + address + hex("E1 FD FD FF 28");
    QTest::newRow("driver style 595") << CommandFrame::body("XA010-0006", SignCommands::DriverStyle,
                                                            SignCommands::driverStylePayload(1))
                                      << hex("55 FF 55 FF 00") + address + hex("A3 02 02 FF 28");
    QTest::newRow("rotation choice 2") << CommandFrame::body(
                                              "XA010-0006", SignCommands::Rotation,
                                              SignCommands::singleValue(SignCommands::rotationAngleCode(2)))
                                       << hex("55 FF 55 FF 00") + address + hex("AB 03 03 FF 28");
}

void TestFrames::commandFrames()
{
    QFETCH(QByteArray, body);
    QTEST(CommandFrame::frame(body), "frame");
}

void TestFrames::expectedEcho_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("echo");
    auto body = [](quint8 command, const QByteArray& payload) {
        return CommandFrame::body("XA010-0006", command, payload);
    };
    // For AD, A3 and AB the expected echo is the body's last payload byte. E0, the clock command
    // and the A4 sent to every sign expect AA.
    QTest::newRow("AD echoes its checksum") << body(0xAD, hex("01 01 02")) << 0x02;
    QTest::newRow("A3 echoes") << body(0xA3, hex("02 02")) << 0x02;
    QTest::newRow("AB echoes") << body(0xAB, hex("03 03")) << 0x03;
    QTest::newRow("E0 is acknowledged") << body(0xE0, hex("01 01")) << 0xAA;
    // The current time is fine here because only the command decides the echo.
    QTest::newRow("clock is acknowledged")
        << body(0xDA, SignCommands::clockPayload(QDateTime::currentDateTime())) << 0xAA;
    QTest::newRow("service command") << CommandFrame::body(SerialNumber::kEverySign, 0xA4) << 0xAA;
}

void TestFrames::expectedEcho()
{
    QFETCH(QByteArray, body);
    QFETCH(int, echo);
    QCOMPARE(int(CommandFrame::expectedEcho(body)), echo);
}

void TestFrames::clockPayload()
{
    const QDateTime friday(QDate(2024, 3, 15), QTime(9, 5, 45));
    QCOMPARE(SignCommands::clockPayload(friday), hex("45 30 32 34 30 33 31 35 35 30 39 30 35"));
    const QDateTime sunday(QDate(2023, 12, 31), QTime(23, 59, 9));
    // This layout is easy to read: seconds as one BCD byte (09 here, 45 above), then the year's
    // last three digits, month, day, weekday with Sunday as 7, hour and minute as text.
    QCOMPARE(SignCommands::clockPayload(sunday), QByteArray("\x09"
                                                            "023"
                                                            "12"
                                                            "31"
                                                            "7"
                                                            "23"
                                                            "59"));
}

void TestFrames::monthFromCounter_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("month");
    QTest::newRow("3000") << 3000 << 31;
    // Small counters are capped at 84.
    QTest::newRow("100 is limited to 84") << 100 << 84;
    QTest::newRow("4000") << 4000 << 0;
    QTest::newRow("3912") << 3912 << 1;
    // The result drops to 0 between counters 3912 and 3913, and stays 0 for larger counters such
    // as 4000.
    QTest::newRow("3913") << 3913 << 0;
}

void TestFrames::monthFromCounter()
{
    QFETCH(int, counter);
    QTEST(int(SignCommands::monthFromCounter(counter)), "month");
}

void TestFrames::decodeVersion_data()
{
    QTest::addColumn<QByteArray>("versionBytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("version");
    // The bytes are read as decimal digit pairs and the last byte gives the fraction, so 19 01 23
    // 05 becomes 190123.5. The leading zero of 06 is dropped, giving 60210.0.
    QTest::newRow("190123.5") << hex("19 01 23 05") << int(StuffedFrame::VersionAnswer::Ok) << 190123.5;
    QTest::newRow("leading zero") << hex("06 02 10 00") << int(StuffedFrame::VersionAnswer::Ok) << 60210.0;
    // A first byte of FF means no version is stored. A byte with a hex letter, such as 1A, cannot
    // be read as decimal.
    QTest::newRow("no version") << hex("FF 01 02 03") << int(StuffedFrame::VersionAnswer::NoVersion) << 0.0;
    QTest::newRow("hex letters") << hex("1A 01 02 03") << int(StuffedFrame::VersionAnswer::Unreadable) << 0.0;
}

void TestFrames::decodeVersion()
{
    QFETCH(QByteArray, versionBytes);
    QFETCH(int, status);
    QFETCH(double, version);
    // The four version bytes follow the header that ends with length 00 04.
    const QByteArray answer = hex("7E 02 58 41 30 31 30 2D 30 30 30 37 E4 00 04") + versionBytes + hex("00 00 7E");
    // The user's decimal separator must not change the number.
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::French), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        const StuffedFrame::VersionAnswer decoded = StuffedFrame::DecodeVersion(answer);
        QCOMPARE(int(decoded.status), status);
        QCOMPARE(decoded.version, version);
    }
    // The C locale is restored so later tests do not run under the last locale from the loop.
    QLocale::setDefault(QLocale::c());
    // Fifteen header bytes plus four version bytes make 19, so 18 bytes cut off the last version
    // byte.
    QCOMPARE(StuffedFrame::DecodeVersion(answer.left(18)).status, StuffedFrame::VersionAnswer::Unreadable);
}

void TestFrames::statusAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("accepted");
    // A reply to command E1 with a one-byte payload. Status 00 is accepted; any other value tested
    // is refused.
    const QByteArray head = hex("7E 02 58 41 30 31 30 2D 30 30 30 37 E1 00 01");
    QTest::newRow("accepted") << head + hex("00 12 34 7E") << true;
    QTest::newRow("refused") << head + hex("01 12 34 7E") << false;
    // The same bytes with the opening 7E replaced by 00 must be rejected.
    QTest::newRow("not a frame") << hex("00") + head.mid(1) + hex("00 12 34 7E") << false;
    QTest::newRow("too short") << head << false;
}

void TestFrames::statusAnswer()
{
    QFETCH(QByteArray, answer);
    QTEST(StuffedFrame::IsStatusAccepted(answer), "accepted");
}

void TestFrames::serialNumbers_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("valid");
    QTest::newRow("sign") << "XA010-0006" << true;
    QTest::newRow("lower-case letters") << "xb001-1234" << true;
    // Each invalid row breaks one rule: characters that could make a path, length, the hyphen's
    // place, a letter position, or empty input.
    QTest::newRow("path") << "../evil" << false;
    QTest::newRow("too long") << "XA010-00061" << false;
    QTest::newRow("no hyphen") << "XA01000006" << false;
    QTest::newRow("digit for a letter") << "X1010-0006" << false;
    QTest::newRow("slash") << "XA010/0006" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFrames::serialNumbers()
{
    QFETCH(QString, serial);
    QTEST(SerialNumber::isValid(serial), "valid");
}

// No GUI is needed here, unlike the demo sign test, so a core application is enough.
QTEST_GUILESS_MAIN(TestFrames)
#include "TestFrames.moc"
