// virtualsign: the sign's side of the link on a pseudo-terminal, for the
// editor, crossctl and the tests to talk to as to a real transmitter.

#include "ControlInput.h"
#include "PtyLink.h"
#include "SerialNumber.h"
#include "StopSignals.h"
#include "VirtualSign.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
// Far beyond any adapter; longer holds are what --fault late is for.
constexpr int kLongestAnswerDelayMs = 60000;

int usageError(const QString& message)
{
    std::fprintf(stderr, "virtualsign: %s\nTry 'virtualsign --help'.\n", qPrintable(message));
    return kUsageError;
}

// Eight hexadecimal digits as four bytes.
std::optional<QByteArray> fourBytes(const QString& text)
{
    static const QString kDigits = QStringLiteral("0123456789abcdefABCDEF");
    if (text.size() != 8 || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return kDigits.contains(c); }))
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("virtualsign"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the signs' side of the link on a pseudo-terminal: PATH becomes a symbolic link to the "
        "terminal, which the editor opens as its serial port. Prints \"ready PATH\" once listening. A line "
        "\"settle\" on standard input logs what waits for quiet and prints \"settled N\", N the "
        "records logged."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("The symbolic link to create."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption sign(QStringLiteral("sign"),
                                  QStringLiteral("A serial number to answer for, as XA010-0006; repeat for "
                                                 "several signs."),
                                  QStringLiteral("SERIAL"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Write every received record as a JSON line."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption baud(
        QStringLiteral("baud"), QStringLiteral("Pace reception and answers at this line speed."), QStringLiteral("B"));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("Misbehave: silent, wrong-echo, late, garbage, drop-after=N (silent after N answers), "
                       "wrong-echo-at=N (only the N-th answer wrong) or fail-block=N (the N-th upgrade block "
                       "refused every time)."),
        QStringLiteral("FAULT"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("The four version bytes (default 19012305)."),
                                     QStringLiteral("HEX8"));
    const QCommandLineOption options(QStringLiteral("options"),
                                     QStringLiteral("The four system option bytes (default 00010206)."),
                                     QStringLiteral("HEX8"));
    const QCommandLineOption counter(QStringLiteral("counter"),
                                     QStringLiteral("The counter value, 0 to 65535 (default 3000)."),
                                     QStringLiteral("N"));
    const QCommandLineOption answerDelay(
        QStringLiteral("answer-delay"),
        QStringLiteral("Hold every answer MS milliseconds, as a USB serial adapter does (an FTDI chip: 16 by "
                       "default, 1 at low latency)."),
        QStringLiteral("MS"));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep every firmware and animation a sign receives whole as "
                                                 "DIR/SERIAL/firmware.bin and DIR/SERIAL/animation-N.txtbin."),
                                  QStringLiteral("DIR"));
    parser.addOptions({help, link, sign, log, baud, fault, version, options, counter, answerDelay, keep});

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    if (!parser.isSet(link))
        return usageError(QStringLiteral("--link PATH is required"));
    const QStringList serials = parser.values(sign);
    if (serials.isEmpty())
        return usageError(QStringLiteral("at least one --sign SERIAL is required"));
    for (const QString& serial : serials) {
        if (!SerialNumber::isValid(serial))
            return usageError(SerialNumber::invalidMessage(serial));
    }

    VirtualSign::Options signOptions;
    QString error;
    if (parser.isSet(fault) && !VirtualSign::parseFault(parser.value(fault), &signOptions, &error))
        return usageError(error);
    if (parser.isSet(version)) {
        const auto bytes = fourBytes(parser.value(version));
        if (!bytes)
            return usageError(QStringLiteral("--version needs eight hexadecimal digits"));
        signOptions.version = *bytes;
    }
    if (parser.isSet(options)) {
        const auto bytes = fourBytes(parser.value(options));
        if (!bytes)
            return usageError(QStringLiteral("--options needs eight hexadecimal digits"));
        signOptions.systemOptions = *bytes;
    }
    if (parser.isSet(counter)) {
        bool ok = false;
        const uint value = parser.value(counter).toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return usageError(QStringLiteral("--counter needs a number from 0 to 65535"));
        signOptions.counter = quint16(value);
    }
    if (parser.isSet(answerDelay)) {
        bool ok = false;
        const int ms = parser.value(answerDelay).toInt(&ok);
        if (!ok || ms < 0 || ms > kLongestAnswerDelayMs)
            return usageError(
                QStringLiteral("--answer-delay needs milliseconds from 0 to %1").arg(kLongestAnswerDelayMs));
        signOptions.answerDelayMs = ms;
    }
    int baudRate = 0;
    if (parser.isSet(baud)) {
        bool ok = false;
        baudRate = parser.value(baud).toInt(&ok);
        if (!ok || baudRate <= 0)
            return usageError(QStringLiteral("--baud needs a positive number"));
    }

#ifndef Q_OS_UNIX
    std::fprintf(stderr, "virtualsign: needs a Unix pseudo-terminal\n");
    return kUsageError;
#else
    VirtualSign virtualSign(serials, signOptions);
    PtyLink ptyLink(&virtualSign);
    ptyLink.setBaud(baudRate);
    if (parser.isSet(log) && !ptyLink.setLog(parser.value(log), &error))
        return usageError(error);
    if (parser.isSet(keep) && !ptyLink.setKeepFolder(parser.value(keep), &error))
        return usageError(error);
    switch (ptyLink.open(parser.value(link), &error)) {
    case PtyLink::OpenResult::Opened:
        break;
    case PtyLink::OpenResult::PathTaken:
        return usageError(error);
    case PtyLink::OpenResult::Failed:
        std::fprintf(stderr, "virtualsign: %s\n", qPrintable(error));
        return kFailure;
    }

    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    ControlInput control;
    QObject::connect(&control, &ControlInput::settleRequested, &ptyLink, [&ptyLink] {
        std::printf("settled %d\n", ptyLink.settle());
        std::fflush(stdout);
    });
    std::printf("ready %s\n", qPrintable(parser.value(link)));
    std::fflush(stdout);
    const int status = app.exec();
    ptyLink.close();
    return status;
#endif
}
