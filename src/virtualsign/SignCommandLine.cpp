/*
 * Reads the virtualsign program's arguments into public fields and VirtualSign options with
 * QCommandLineParser, stopping at the first usage error with a message in *error. Help ends
 * parsing early as a success. Otherwise --link and at least one valid --sign are required, and the
 * remaining options are checked for form and range before being stored. Options not given keep the
 * defaults of the fields and of VirtualSign::Options.
 */
#include "SignCommandLine.h"

#include "SerialNumber.h"

#include <QCommandLineParser>
#include <algorithm>
#include <optional>

namespace {

// Far beyond any adapter; longer holds are what --fault late is for.
constexpr int kLongestAnswerDelayMs = 60000;

// Eight hexadecimal digits as four bytes.
std::optional<QByteArray> fourBytes(const QString& text)
{
    // Accepts exactly eight characters, each a hexadecimal digit of either case, so fromHex skips
    // nothing and yields four bytes: "19012305" gives 19 01 23 05, while "1901230" or "1901230g"
    // gives nullopt.
    static const QString kDigits = QStringLiteral("0123456789abcdefABCDEF");
    if (text.size() != 8 || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return kDigits.contains(c); }))
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

// Stores the message and returns false so that each check can be a single return; error must not
// be null.
bool fail(QString* error, const QString& message)
{
    *error = message;
    return false;
}

} // namespace

bool SignCommandLine::parse(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the signs' side of the link on a pseudo-terminal: PATH becomes a symbolic link to the "
        "terminal, which the editor opens as its serial port. Prints \"ready PATH\" once listening. A line "
        "\"settle\" on standard input logs what waits for quiet and prints \"settled N\", N the "
        "records logged."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption linkOption(QStringLiteral("link"), QStringLiteral("The symbolic link to create."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption signOption(QStringLiteral("sign"),
                                        QStringLiteral("A serial number to answer for, as XA010-0006; repeat for "
                                                       "several signs."),
                                        QStringLiteral("SERIAL"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Write every received record as a JSON line."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption baudOption(
        QStringLiteral("baud"), QStringLiteral("Pace reception and answers at this line speed."), QStringLiteral("B"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Misbehave: silent, wrong-echo, late, garbage, drop-after=N (silent after N answers), "
                       "wrong-echo-at=N (only the N-th answer wrong) or fail-block=N (the N-th upgrade block "
                       "refused every time)."),
        QStringLiteral("FAULT"));
    const QCommandLineOption versionOption(QStringLiteral("version"),
                                           QStringLiteral("The four version bytes (default 19012305)."),
                                           QStringLiteral("HEX8"));
    const QCommandLineOption optionsOption(QStringLiteral("options"),
                                           QStringLiteral("The four system option bytes (default 00010206)."),
                                           QStringLiteral("HEX8"));
    const QCommandLineOption counterOption(QStringLiteral("counter"),
                                           QStringLiteral("The counter value, 0 to 65535 (default 3000)."),
                                           QStringLiteral("N"));
    const QCommandLineOption answerDelayOption(
        QStringLiteral("answer-delay"),
        QStringLiteral("Hold every answer MS milliseconds, as a USB serial adapter does (an FTDI chip: 16 by "
                       "default, 1 at low latency)."),
        QStringLiteral("MS"));
    const QCommandLineOption keepOption(QStringLiteral("keep"),
                                        QStringLiteral("Keep every firmware and animation a sign receives whole as "
                                                       "DIR/SERIAL/firmware.bin and DIR/SERIAL/animation-N.txtbin."),
                                        QStringLiteral("DIR"));
    parser.addOptions({help, linkOption, signOption, logOption, baudOption, faultOption, versionOption,
                       optionsOption, counterOption, answerDelayOption, keepOption});

    // Unknown options and options missing their value fail here with the parser's own text.
    if (!parser.parse(arguments))
        return fail(error, parser.errorText());
    // Kept on every successful parse, so helpText() is also available for a usage message after a
    // later error.
    m_helpText = parser.helpText();
    m_help = parser.isSet(help);
    // Help succeeds before any required option is checked, so "--help" alone is enough.
    if (m_help)
        return true;
    if (!parser.positionalArguments().isEmpty())
        return fail(error, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(linkOption))
        return fail(error, QStringLiteral("--link PATH is required"));
    // The link path is taken as given; only its presence is checked here.
    link = parser.value(linkOption);
    serials = parser.values(signOption);
    if (serials.isEmpty())
        return fail(error, QStringLiteral("at least one --sign SERIAL is required"));
    // Every serial is checked in order, and the first invalid one is reported.
    for (const QString& serial : serials) {
        if (!SerialNumber::isValid(serial))
            return fail(error, SerialNumber::invalidMessage(serial));
    }
    // Both stay empty when not given; an empty keep means nothing is kept.
    log = parser.value(logOption);
    keep = parser.value(keepOption);

    // parseFault fills both the options and the error message itself, so its failure is passed on
    // as it is.
    if (parser.isSet(faultOption) && !VirtualSign::parseFault(parser.value(faultOption), &options, error))
        return false;
    if (parser.isSet(versionOption)) {
        const auto bytes = fourBytes(parser.value(versionOption));
        if (!bytes)
            return fail(error, QStringLiteral("--version needs eight hexadecimal digits"));
        options.version = *bytes;
    }
    if (parser.isSet(optionsOption)) {
        const auto bytes = fourBytes(parser.value(optionsOption));
        if (!bytes)
            return fail(error, QStringLiteral("--options needs eight hexadecimal digits"));
        options.systemOptions = *bytes;
    }
    if (parser.isSet(counterOption)) {
        bool ok = false;
        // toUInt fails on text that is not an unsigned number; 65536 passes it but fails the range
        // check, while 65535 is kept.
        const uint value = parser.value(counterOption).toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return fail(error, QStringLiteral("--counter needs a number from 0 to 65535"));
        options.counter = quint16(value);
    }
    if (parser.isSet(answerDelayOption)) {
        bool ok = false;
        const int ms = parser.value(answerDelayOption).toInt(&ok);
        // Both ends are allowed: 0 holds nothing and 60000 is the longest hold.
        if (!ok || ms < 0 || ms > kLongestAnswerDelayMs)
            return fail(error,
                        QStringLiteral("--answer-delay needs milliseconds from 0 to %1").arg(kLongestAnswerDelayMs));
        options.answerDelayMs = ms;
    }
    if (parser.isSet(baudOption)) {
        bool ok = false;
        // Zero and negative speeds are refused, since 0 is kept to mean unpaced.
        baud = parser.value(baudOption).toInt(&ok);
        if (!ok || baud <= 0)
            return fail(error, QStringLiteral("--baud needs a positive number"));
    }
    // Reaching here means every option given passed its check.
    return true;
}
