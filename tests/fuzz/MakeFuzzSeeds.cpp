// Writes the seed inputs of the fuzz targets: valid inputs made by the
// code that makes them for real (frames, program files, bitmaps) and the
// edge cases next to them. Run after a change of a format:
//   build/tests/make-fuzz-seeds tests/fuzz
// It writes into FOLDER/<target>/ and leaves other files there alone.

#include "BitmapFile.h"
#include "CommandFrame.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "SignCommands.h"
#include "SpecialPeriods.h"
#include "SqliteConnection.h"
#include "StuffedFrame.h"
#include "TLedProgram.h"
#include "WorkingHours.h"

#include "support/Hex.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Serial whose address goes into every seed frame unless a call names another; the version-query
// seeds use other serials, so that the parsers also meet frames addressed elsewhere.
const QString kSerial = QStringLiteral("XA010-0006");

// Output folder, set once in main from argv[1] before any seed function runs; seed() builds every
// path under it.
QString g_out;

// Exits with status 1 at once, so seeds written before the failure stay on disk.
[[noreturn]] void die(const QString& message)
{
    std::fprintf(stderr, "make-fuzz-seeds: %s\n", qPrintable(message));
    std::exit(1);
}

// Makes FOLDER/target on each call, since mkpath also succeeds when it already exists. Truncate
// makes a rerun overwrite a seed of the same name and leave others alone. A short write counts as
// failure, the same as a failed open.
void seed(const QString& target, const QString& name, const QByteArray& bytes)
{
    const QDir folder(QDir(g_out).filePath(target));
    if (!QDir().mkpath(folder.path()))
        die(QStringLiteral("cannot create %1").arg(folder.path()));
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        die(QStringLiteral("cannot write %1").arg(file.fileName()));
}

// Reads the whole file or dies; used for the shipped ini and for a database after its connection
// is closed.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

QByteArray address()
{
    return CommandFrame::address(kSerial);
}

// A stuffed frame in the sign-to-PC direction, addressed with kSerial.
QByteArray signAnswer(quint8 command, const QByteArray& payload)
{
    return StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, address(), command, payload);
}

// --- link_frames: answers and frames as bytes

void linkFrames()
{
    using namespace StuffedFrame;
    const QString t = QStringLiteral("link_frames");
    // The zero-length input, so the parser's empty case is always in the corpus.
    seed(t, "empty", {});
    seed(t, "version-answer", signAnswer(kVersion, hex("19012305")));
    seed(t, "version-answer-no-version", signAnswer(kVersion, hex("FFFFFFFF")));
    seed(t, "version-answer-hex-letters", signAnswer(kVersion, hex("1A0B2305")));
    seed(t, "version-answer-exponent", signAnswer(kVersion, hex("00000E05")));
    seed(t, "status-accepted", signAnswer(kUpgradeStart, hex("00")));
    seed(t, "status-refused", signAnswer(kUpgradeData, hex("01")));
    seed(t, "version-query", BuildStuffedFrame(kFromPc, CommandFrame::address("XA010-0007"), kVersion));
    // Hand-written bytes, not built by StuffedFrame, so they can hold sequences the builder never
    // emits, including one that stops mid-escape.
    seed(t, "escapes", hex("7D7D7DE17DE27DE37DE47DE57DE67DE7"));
    seed(t, "unknown-escape", hex("7E017D007E"));
    seed(t, "escape-at-end", hex("7E017D"));
    // Bare bodies, not passed through CommandFrame::frame.
    seed(t, "body-echo-ad",
         CommandFrame::body(kSerial, SignCommands::SynchroniseRandom,
                            SignCommands::synchroniseRandomPayload(true, true)));
    seed(t, "body-echo-a3",
         CommandFrame::body(kSerial, SignCommands::DriverStyle, SignCommands::driverStylePayload(1)));
}

// --- link_answers: scripts of the sign's answers (see FuzzLinkAnswers.cpp)

// One answer piece: delay in steps of 80 ms, bytes; more: another piece follows for the same frame.
QByteArray piece(int steps, const QByteArray& bytes, bool more = false)
{
    // Header byte: bit 7 is the more flag, bits 0 to 6 the delay, so steps above 127 keep only
    // their low seven bits (200 gives 72). The length byte is char(size), so a piece holds at most
    // 255 bytes. For example, piece(1, ack, true) starts 81 01.
    QByteArray p;
    p.append(char((more ? 0x80 : 0) | (steps & 0x7F))).append(char(bytes.size())).append(bytes);
    return p;
}

QByteArray exchange(int kind, const QByteArray& answers = {})
{
    // One kind byte, then the answer pieces; with no answers the exchange is that byte alone.
    return QByteArray(1, char(kind)) + answers;
}

void linkAnswers()
{
    using namespace SignCommands;
    const QString t = QStringLiteral("link_answers");
    const QByteArray ack(1, char(CommandFrame::kAck));
    seed(t, "ack", exchange(0, piece(1, ack)));
    seed(t, "ack-wrong", exchange(0, piece(1, hex("55"))));
    seed(t, "ack-overflow", exchange(0, piece(1, hex("AA0102030405060708090A0B"))));
    seed(t, "ack-silent", exchange(0));
    // An answer of zero bytes after two steps, unlike ack-silent, which has no piece at all.
    seed(t, "ack-unplugged", exchange(0, piece(2, {})));
    // 0x7F is the largest delay a header holds: 127 steps of 80 ms, that is 10160 ms.
    seed(t, "ack-late-then-next", exchange(0, piece(0x7F, ack)) + exchange(0, piece(1, ack)));
    // right(1) keeps only the payload's last byte as the answer.
    seed(t, "echo-two-byte-payload", exchange(1, piece(1, driverStylePayload(0).right(1))));
    seed(t, "echo-three-byte-payload", exchange(2, piece(1, synchroniseRandomPayload(true, true).right(1))));
    seed(t, "echo-clock", exchange(3, piece(1, ack)));
    seed(t, "four-after-a-wrong-group", exchange(4, piece(1, hex("00000000"), true) + piece(1, hex("00010206"))));
    seed(t, "stuffed-accepted", exchange(5, piece(1, signAnswer(StuffedFrame::kUpgradeStart, hex("00")))));
    seed(t, "stuffed-refused", exchange(6, piece(1, signAnswer(StuffedFrame::kUpgradeData, hex("01")))));
    const QByteArray version = signAnswer(StuffedFrame::kVersion, hex("19012305"));
    seed(t, "version", exchange(8, piece(1, version)));
    // Split at byte 10; the first piece carries the more flag, so both halves answer the same
    // frame.
    seed(t, "version-in-two-pieces", exchange(8, piece(1, version.left(10), true) + piece(2, version.mid(10))));
    seed(t, "query-version-after-noise", exchange(12, piece(1, QByteArray(20, 'x'), true) + piece(1, version)));

    // Summer time on: the options say off, so the counter is read and the options written back.
    const QByteArray options = hex("00010206");
    // The script's answer to the write is built from the same options with summer time and the
    // month set, so it follows whatever SystemOptions and monthFromCounter compute.
    SystemOptions written = SystemOptions::fromBytes(options);
    written.summerTime = 1;
    written.month = monthFromCounter(3000);
    const QByteArray echo = CommandFrame::withChecksum(written.bytes()).right(1);
    seed(t, "summer-time", exchange(13, piece(1, options) + piece(1, hex("0BB8")) + piece(1, echo)));
    // The first options answer holds three of the four bytes; the full four follow in a second
    // piece.
    seed(t, "summer-time-retried", exchange(13, piece(1, options.left(3)) + piece(1, options)));
    seed(t, "summer-time-unchanged", exchange(14, piece(1, options)));
    seed(t, "raw", exchange(15));
}

// --- virtual_sign: the bytes a PC sends (see FuzzVirtualSign.cpp)

QByteArray chunk(const QByteArray& bytes)
{
    // Length byte, then the bytes, as FuzzVirtualSign reads them. chunk({}) is a lone 0, which the
    // target treats as the line going quiet; more than 255 bytes would not fit the length byte.
    return QByteArray(1, char(bytes.size())) + bytes;
}

QByteArray commandFrame(quint8 command, const QByteArray& payload = {})
{
    return CommandFrame::frame(CommandFrame::body(kSerial, command, payload));
}

QByteArray pcStuffed(quint8 command, const QByteArray& payload = {})
{
    return StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, address(), command, payload);
}

void virtualSign()
{
    using namespace SignCommands;
    const QString t = QStringLiteral("virtual_sign");
    // Fault byte 0: optionsOf picks Fault::None, dropAfter 0, wrongEchoAt 1.
    const QByteArray none(1, '\0');
    const QByteArray outline = commandFrame(Outline, outlinePayload(1));
    seed(t, "outline", none + chunk(outline));
    // Cut at 4 and 13, so the three pieces together are the whole frame.
    seed(t, "outline-in-pieces", none + chunk(outline.left(4)) + chunk(outline.mid(4, 9)) + chunk(outline.mid(13)));
    // Nine bytes, an idle, then the full frame: the target checks that no input is pending after
    // the idle.
    seed(t, "outline-cut-by-idle", none + chunk(outline.left(9)) + chunk({}) + chunk(outline));
    seed(t, "read-options-and-counter", none + chunk(commandFrame(ReadSystemOptions) + commandFrame(ReadCounter)));
    seed(t, "write-options",
         none + chunk(commandFrame(WriteSystemOptions, CommandFrame::withChecksum(hex("01010206")))));
    seed(t, "clock",
         none + chunk(commandFrame(SetClock, clockPayload(QDateTime(QDate(2024, 3, 31), QTime(2, 59, 7))))));

    // A program transfer: one preamble, records ending FF 27, a lone FF 28.
    QByteArray item = CommandFrame::kRecordStart + address() + char(0);
    item += QByteArray(26, '\x03') + char(KindCode::kDate) + char(0x10) + char(0x21) + char(0x21);
    const QByteArray transfer = CommandFrame::kPreamble + item + CommandFrame::kRecordEnd + CommandFrame::kEnd;
    seed(t, "program-record", none + chunk(transfer));

    // Four zero bytes, then the eight ASCII bytes of "firmware".
    const QByteArray data = hex("00000000") + QByteArray("firmware");
    seed(t, "upgrade",
         none + chunk(pcStuffed(StuffedFrame::kUpgradeStart)) + chunk(pcStuffed(StuffedFrame::kUpgradeData, data)) +
             chunk(pcStuffed(StuffedFrame::kUpgradeEnd)));
    // The adjacent literals join into one hex string of 16 bytes, followed by 16 bytes of 0x55: 32
    // bytes in all.
    const QByteArray animation = hex("0007"
                                     "0000"
                                     "0000"
                                     "0000"
                                     "00000010"
                                     "00000000") +
                                 QByteArray(16, '\x55');
    seed(t, "upgrade-animation", none + chunk(pcStuffed(StuffedFrame::kUpgradeE7, animation)));
    seed(t, "version-query", none + chunk(pcStuffed(StuffedFrame::kVersion)));
    seed(t, "version-query-other-sign",
         none + chunk(StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, CommandFrame::address("XA010-0009"),
                                                      StuffedFrame::kVersion)));
    // The string literals become QByteArrays at their terminating NUL, so "\x01\x02" is a two-byte
    // chunk.
    seed(t, "raw-texts", none + chunk("Startdisplay") + chunk(kRadioServiceSequence) + chunk("\x01\x02"));
    // A frame cut short, then an idle, so the target's no-pending-input check runs on a partial
    // frame.
    seed(t, "stuffed-cut-short", none + chunk(hex("7E0158417E")) + chunk({}));
    // Fault byte 4: (4 & 0x0F) % 7 is 4, Fault::Garbage; the high nibble 0 gives dropAfter 0.
    seed(t, "fault-garbage", QByteArray(1, 4) + chunk(outline));
    // 0x16: low nibble 6 gives WrongEchoAt, high nibble 1 gives wrongEchoAt 2, so the second of
    // the two outlines is the one hit.
    seed(t, "fault-wrong-echo-at-2", QByteArray(1, char(0x16)) + chunk(outline + outline));
    // 0x15: low nibble 5 gives DropAfter with dropAfter 1, followed by two frames.
    seed(t, "fault-drop-after-1", QByteArray(1, char(0x15)) + chunk(outline + pcStuffed(StuffedFrame::kVersion)));
}

// --- ini_file and translation: texts

void iniFiles()
{
    const QString t = QStringLiteral("ini_file");
    // CROSS_SHARE_DIR is a compile-time string joined to the file name; a missing file ends the
    // run.
    seed(t, "shipped-vivizudu.ini", fileBytes(QStringLiteral(CROSS_SHARE_DIR "/vivizudu.ini")));
    seed(t, "empty.ini", {});
    // The repeated section and key differ only in case, with CRLF endings and both comment marks.
    seed(t, "crlf-comments-duplicates.ini",
         "; a comment\r\n[Port]\r\ncommport = 3\r\n[port]\r\nCOMMPORT=4\r\n# another\r\n[Empty]\r\n");
    // The literal is split because \xE7ais would read 'a' as a further hex digit; the bytes are
    // not valid UTF-8.
    seed(t, "windows-1252.ini",
         "[Langue]\nNom=Fran\xE7"
         "ais \x80 \x9C\n");
    seed(t, "utf8-bom.ini", "\xEF\xBB\xBF[A]\nk=v\xC3\xA9\n");
    // Values on both sides of the 32-bit limits, padded, hex-prefixed, empty and two numbers in
    // one value.
    seed(t, "numbers.ini", "[n]\na=+12\nb=-2147483648\nc=2147483648\nd= 42 \ne=0x10\nf=\ng=1 2\n");
    seed(t, "no-final-newline.ini", "[s]\nk=v");
    seed(t, "odd-lines.ini", "=nokey\n[unclosed\n[]\nk==v\n  [ spaced ]  \n\tkey\t=\tvalue\t\nlone\rcr=1\n");
}

void translations()
{
    const QString t = QStringLiteral("translation");
    // Holds every key FuzzTranslation reads, among them YES_NO and RandomEnable_Tip, and window
    // texts under [Translations].
    seed(t, "english.ini",
         "[Translations]\ntpform.Caption=Pharmacy cross\ntpform.btn11.Caption=Send\ntpform.btn11.Hint=Send the "
         "program\ntpform.cbb1Items.3=Fast\n\n[Message]\nSending=Sending...\nSendingOk=Sent\nAnswerError=No "
         "answer\nSystemMSG=Message\nYES_NO=YES NO\nStartPreview=Preview\nRandomEnable_Tip=Random\n"
         "RandomEnable_C1=Play at random?\nRandomEnable_C2=Line 2\nRandomEnable_C3=Line 3\nRandomEnable_C4=Line 4\n"
         "nofile=No file\n\n[NewMessage]\nProgramName=Program\nAskSavetext=Save?\n");
    seed(t, "french-windows-1252.ini", "[Message]\nSending=Envoi en cours\xE9\nYES_NO=OUI NON\n");
    // YES_NO of three characters: the target then requires an empty no caption, since the text is
    // shorter than 5.
    seed(t, "short-yes-no.ini", "[Message]\nYES_NO=OUI\n");
    // A value holding a lone CR: the template export may refuse it, and the target then expects an
    // error message.
    seed(t, "lone-cr.ini", "[Message]\nSending=a\rb\nnofile=x\r\n");
    seed(t, "empty.ini", {});
}

// --- bitmap: Windows bitmaps of the kinds a home may hold

QByteArray le(quint32 value, int size)
{
    // Little-endian, low byte first, keeping size bytes: le(0x0102, 2) gives 02 01.
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// A bitmap file around the given palette (or masks) and pixel bytes.
QByteArray bmp(int width, int height, int bits, int compression, const QByteArray& palette, const QByteArray& pixels)
{
    // 14 bytes of file header plus 40 of info header plus the palette or masks: with the 12 bytes
    // of masks the pixels start at 66. Height goes through quint32, so -8 becomes its two's
    // complement, which BMP reads as a top-down image.
    const int offset = 14 + 40 + int(palette.size());
    QByteArray bytes = "BM" + le(quint32(offset + pixels.size()), 4) + le(0, 4) + le(quint32(offset), 4);
    bytes += le(40, 4) + le(quint32(width), 4) + le(quint32(height), 4) + le(1, 2) + le(quint32(bits), 2);
    bytes += le(quint32(compression), 4) + le(quint32(pixels.size()), 4) + le(3780, 4) + le(3780, 4);
    // Only at 8 bits or fewer do the bytes after the header count as colours; at 16 bits they are
    // the masks, and the count is 0.
    const int colours = bits <= 8 ? int(palette.size() / 4) : 0;
    bytes += le(quint32(colours), 4) + le(0, 4);
    return bytes + palette + pixels;
}

QByteArray palette16()
{
    QByteArray bytes;
    // BMP stores each palette entry as blue, green, red, then a zero byte.
    for (const QRgb colour : BitmapFile::kPalette)
        bytes.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour))).append('\0');
    return bytes;
}

// Qt's own BMP writer, for the formats the 4-bit encoder does not make.
QByteArray qtBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        die(QStringLiteral("cannot encode a bitmap"));
    return bytes;
}

// Black, with red every fifth pixel, starting one further right on each row; the top two and
// bottom two rows stay black. Row 2 starts at x 2, row 5 at x 0.
QImage redText(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 2; y < height - 2; ++y) {
        for (int x = y % 5; x < width; x += 5)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    return image;
}

void bitmaps()
{
    const QString t = QStringLiteral("bitmap");
    const QByteArray rendered = BitmapFile::encode4Bit(redText(48, 16));
    seed(t, "rendered-4bit-48x16.bmp", rendered);
    seed(t, "rendered-4bit-two-pages-96x16.bmp", BitmapFile::encode4Bit(redText(96, 16)));
    // The first half of a valid file, so the header parses but the pixels run short.
    seed(t, "truncated.bmp", rendered.left(rendered.size() / 2));
    seed(t, "mono-24x8.bmp", qtBmp(redText(24, 8).convertToFormat(QImage::Format_Mono)));
    seed(t, "indexed8-24x8.bmp", qtBmp(redText(24, 8).convertToFormat(QImage::Format_Indexed8)));
    seed(t, "rgb24-24x8.bmp", qtBmp(redText(24, 8).convertToFormat(QImage::Format_RGB888)));
    seed(t, "argb32-24x8.bmp", qtBmp(redText(24, 8).convertToFormat(QImage::Format_ARGB32)));

    // In BMP RLE8, 18 09 is a run of 24 pixels (the width) of index 9, 00 00 ends a line and 00 01
    // ends the bitmap.
    QByteArray rle8;
    for (int y = 0; y < 8; ++y)
        rle8 += hex("1809") + hex("0000");
    seed(t, "rle8-24x8.bmp", bmp(24, 8, 8, 1, palette16(), rle8 + hex("0001")));
    QByteArray rle4;
    // In RLE4 the run of 24 pixels alternates the two nibbles of 99, both 9.
    for (int y = 0; y < 8; ++y)
        rle4 += hex("1899") + hex("0000");
    seed(t, "rle4-24x8.bmp", bmp(24, 8, 4, 2, palette16(), rle4 + hex("0001")));
    // 5-6-5 masks. Each row is 48 bytes, already a multiple of 4, so the 384 pixel bytes need no
    // padding.
    const QByteArray masks = le(0xF800, 4) + le(0x07E0, 4) + le(0x001F, 4);
    seed(t, "bitfields-16bit-24x8.bmp", bmp(24, 8, 16, 3, masks, QByteArray(24 * 2 * 8, '\xF8')));
    QByteArray topDown;
    // 12 bytes are 24 pixels at 4 bits, a multiple of 4, so no padding; the negative height makes
    // it top-down.
    for (int y = 0; y < 8; ++y)
        topDown += QByteArray(12, char(0x90));
    seed(t, "top-down-4bit-24x8.bmp", bmp(24, -8, 4, 0, palette16(), topDown));
    // The BM signature, and nothing valid after it.
    seed(t, "not-a-bitmap.bmp", "BM not a bitmap");
}

// --- program_file: SQLite program files

void exec(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        die(statement + QStringLiteral(": ") + query.lastError().text());
}

// Rewritten with small pages: the seeds stay a few KB.
QByteArray compacted(const QString& path)
{
    {
        // The block closes the connection before fileBytes reads, so the read sees what VACUUM
        // wrote; SQLite applies the new page_size only when VACUUM rebuilds the file.
        SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
        QString error;
        if (!connection.open(&error))
            die(error);
        QSqlQuery query(connection.database());
        exec(query, QStringLiteral("PRAGMA page_size = 512"));
        exec(query, QStringLiteral("VACUUM"));
    }
    return fileBytes(path);
}

// A table of the program columns without their NOT NULL, so that a seed
// may hold what a program file must not.
QByteArray rawProgramFile(const QString& path, const QStringList& tables, const QList<QVariantList>& rows,
                          int columns = ProgramRow::kColumns)
{
    // Removed first, so tables of the previous seed do not survive into this one.
    QFile::remove(path);
    {
        SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
        QString error;
        if (!connection.open(&error))
            die(error);
        QSqlQuery query(connection.database());
        QStringList declarations;
        QStringList marks;
        // Takes the first `columns` declarations, so kColumns - 1 drops the last column.
        for (int i = 0; i < columns; ++i) {
            const ProgramRow::Column& column = ProgramRow::columns().at(size_t(i));
            declarations
                << QStringLiteral("\"%1\" %2").arg(QLatin1String(column.name), QLatin1String(column.declaration));
            marks << QStringLiteral("?");
        }
        // Each table gets every row; with no tables the file holds none, and with no rows the
        // tables are empty.
        for (const QString& table : tables) {
            exec(query, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, declarations.join(", ")));
            for (const QVariantList& row : rows) {
                query.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, marks.join(", ")));
                for (int i = 0; i < columns; ++i)
                    query.addBindValue(row.value(i));
                if (!query.exec())
                    die(query.lastError().text());
            }
        }
    }
    return compacted(path);
}

// A complete row for one position; caption numbers count from 1 and the bitmap name from 0.
ProgramRow templateRow(int position)
{
    ProgramRow row;
    row.index = QString::number(position);
    row.caption = QStringLiteral("%1 Texte").arg(position + 1);
    row.text = QStringLiteral("Bonjour");
    row.dirtext = QStringLiteral("C:\\Cross\\Texte.%1_0.bmp").arg(position);
    row.inmode = 3;
    row.outmode = 7;
    row.inspeed = 3 | 0x80;
    row.stoptime = 5;
    row.outspeed = 5;
    row.time = QStringLiteral("0");
    row.name = QString::number(KindCode::kText);
    row.showlab = 0x11;
    row.fontsize = 12;
    row.pictures.fill(QByteArrayLiteral("BMx"));
    row.TimeSect = WorkingHours().snapshot();
    row.Bright = 0x23;
    row.date_time = QStringLiteral("0102030405060708090A0B0C0D0E");
    row.dates = QStringLiteral("NO");
    row.datee = QStringLiteral("NO");
    row.XB_XCID = 2;
    return row;
}

QList<QVariantList> rowsOf(int count)
{
    QList<QVariantList> rows;
    // Descending positions: rowsOf(3) inserts 2, 1, 0.
    for (int p = count - 1; p >= 0; --p)
        rows << templateRow(p).values();
    return rows;
}

// Rows as short as a row may be, for the files of many rows.
QList<QVariantList> shortRowsOf(int count)
{
    QList<QVariantList> rows;
    for (int p = count - 1; p >= 0; --p) {
        ProgramRow row = templateRow(p);
        row.caption = row.text = row.TimeSect = QStringLiteral("x");
        row.dirtext = QStringLiteral("T%1").arg(p);
        row.name = QString::number(KindCode::kDate);
        row.pictures.fill(QByteArray(1, 'B'));
        rows << row.values();
    }
    return rows;
}

QList<QVariantList> oneRowWith(int column, const QVariant& value)
{
    // The index is a position in ProgramRow's column order, since values() is what rawProgramFile
    // binds by position.
    QVariantList row = templateRow(0).values();
    row[column] = value;
    return {row};
}

// Creates the item as pending and then commits it; either step failing ends the run.
void add(ProgramStore& store, ProgramKind kind, quint8 code, const QString& text, const QString& dirstr = {})
{
    TheAnimationItem item;
    item.nameint = code;
    item.datastring = text;
    item.dirstr = dirstr;
    item.fontsize = 12;
    if (!store.createPending(kind, item, text) || !store.commitPending(kind))
        die(QStringLiteral("cannot build the program"));
}

void programFiles()
{
    const QString t = QStringLiteral("program_file");
    // Removed when programFiles returns; the program files and bitmaps are made in it.
    QTemporaryDir temp;
    const QString home = temp.path();
    const QString path = QDir(home).filePath(QStringLiteral("vitrine.db"));
    QString error;

    // Saved by the editor's own code: a text item with three rendered bitmaps and an animation.
    {
        // chopped(4) drops ".bmp", so the three bitmaps are Texte.0_0_XA0.bmp and so on; base
        // itself is not written.
        const QString base = QDir(home).filePath(QStringLiteral("Texte.0_0.bmp"));
        for (const char* family : {"XA0", "XB0", "XD0"}) {
            if (!BitmapFile::write4Bit(base.chopped(4) + QStringLiteral("_%1.bmp").arg(QLatin1String(family)),
                                       redText(48, 16), &error))
                die(error);
        }
        ProgramStore store;
        add(store, ProgramKind::Normal, KindCode::kText, QStringLiteral("Bonjour"), base);
        add(store, ProgramKind::Normal, 5, QStringLiteral("Animination 5"));
        ProgramFileContext context;
        context.home = home;
        store.bitmapCounter = 12;
        context.hoursSnapshot = WorkingHours().snapshot();
        if (!ProgramFile::save(path, store, ProgramKind::Normal, context, &error))
            die(error);
        const QByteArray saved = compacted(path);
        seed(t, "saved-normal.db", saved);
        // The first 1024 bytes, two of the 512-byte pages left by compacted.
        seed(t, "truncated.db", saved.left(1024));
    }
    // The special program: clock and temperature, the special periods' snapshot, a picture that is no bitmap.
    {
        // Three bytes starting "BM", a picture that is no bitmap.
        QFile placeholder(QDir(home).filePath(QStringLiteral("1.bmp")));
        if (!placeholder.open(QIODevice::WriteOnly) || placeholder.write("BMx") != 3)
            die(placeholder.errorString());
        placeholder.close();
        ProgramStore store;
        add(store, ProgramKind::Special, KindCode::kClock, QStringLiteral("Heure"));
        add(store, ProgramKind::Special, KindCode::kTemperature, QStringLiteral("Temperature"));
        ProgramFileContext context;
        context.home = home;
        context.hoursSnapshot = SpecialPeriods(QDate(2099, 1, 1)).snapshot();
        context.signChoice = true;
        context.signClass = 1;
        // The normal program's file is still there; save starts again from no file.
        QFile::remove(path);
        if (!ProgramFile::save(path, store, ProgramKind::Special, context, &error))
            die(error);
        seed(t, "saved-special.db", compacted(path));
    }

    const QString table = QStringLiteral("vitrine");
    seed(t, "renamed-file.db", rawProgramFile(path, {QStringLiteral("old name")}, rowsOf(1)));
    seed(t, "no-table.db", rawProgramFile(path, {}, {}));
    seed(t, "two-tables.db", rawProgramFile(path, {QStringLiteral("a"), QStringLiteral("b")}, rowsOf(1)));
    seed(t, "missing-column.db", rawProgramFile(path, {table}, rowsOf(1), ProgramRow::kColumns - 1));
    seed(t, "no-rows.db", rawProgramFile(path, {table}, {}));
    // One row over ProgramStore::kNormalLimit, with short rows to keep the file small.
    seed(t, "too-many-items.db", rawProgramFile(path, {table}, shortRowsOf(ProgramStore::kNormalLimit + 1)));
    seed(t, "null-caption.db", rawProgramFile(path, {table}, oneRowWith(1, QVariant())));
    seed(t, "bytes-in-text.db", rawProgramFile(path, {table}, oneRowWith(2, QByteArray("\x01\x02", 2))));
    seed(t, "inmode-out-of-range.db", rawProgramFile(path, {table}, oneRowWith(4, 300)));
    seed(t, "unknown-kind-code.db", rawProgramFile(path, {table}, oneRowWith(10, QStringLiteral("202"))));
    seed(t, "short-date-time.db", rawProgramFile(path, {table}, oneRowWith(32, QStringLiteral("0102"))));
    seed(t, "boolean-word.db", rawProgramFile(path, {table}, oneRowWith(36, QStringLiteral("true"))));
    seed(t, "dirtext-windows-path.db",
         rawProgramFile(path, {table}, oneRowWith(3, QStringLiteral("D:\\Old PC\\Cross\\Texte.3_0.bmp"))));
    // The same positions twice.
    QList<QVariantList> twice = rowsOf(1) + rowsOf(1);
    seed(t, "positions-repeated.db", rawProgramFile(path, {table}, twice));
    // The 16-byte SQLite signature, with its NUL counted by the explicit length, then zeros up to
    // the 100 bytes of an SQLite header.
    seed(t, "not-sqlite.db", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's SQL code expects an application object.
    QCoreApplication application(argc, argv);
    if (argc != 2)
        die(QStringLiteral("usage: make-fuzz-seeds FOLDER (the tests/fuzz folder of the source tree)"));
    g_out = QString::fromLocal8Bit(argv[1]);
    linkFrames();
    linkAnswers();
    virtualSign();
    iniFiles();
    translations();
    bitmaps();
    programFiles();
    return 0;
}
