// virtualsign: the sign's side of the link on a pseudo-terminal, for the
// editor, crossctl and the tests to talk to as to a real transmitter.

#include "ControlInput.h"
#include "PtyLink.h"
#include "SignCommandLine.h"
#include "StopSignals.h"
#include "VirtualSign.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Status for bad arguments, a link path already taken or a platform without pseudo-terminals;
// kFailure is for a link that could not be opened.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

int usageError(const QString& message)
{
    std::fprintf(stderr, "virtualsign: %s\nTry 'virtualsign --help'.\n", qPrintable(message));
    return kUsageError;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("virtualsign"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));

    SignCommandLine arguments;
    QString error;
    // A malformed command line ends the program with status 2 before --help is looked at.
    if (!arguments.parse(QCoreApplication::arguments(), &error))
        return usageError(error);
    if (arguments.helpRequested()) {
        std::fputs(qPrintable(arguments.helpText()), stdout);
        return 0;
    }

#ifndef Q_OS_UNIX
    std::fprintf(stderr, "virtualsign: needs a Unix pseudo-terminal\n");
    return kUsageError;
#else
    // The sign is declared before the link that is handed its address, so it is destroyed after
    // the link.
    VirtualSign virtualSign(arguments.serials, arguments.options);
    PtyLink ptyLink(&virtualSign);
    ptyLink.setBaud(arguments.baud);
    if (!arguments.log.isEmpty() && !ptyLink.setLog(arguments.log, &error))
        return usageError(error);
    if (!arguments.keep.isEmpty() && !ptyLink.setKeepFolder(arguments.keep, &error))
        return usageError(error);
    // A path already in use is reported as a usage error with the help hint; any other open
    // failure prints the reason alone and exits with 1.
    switch (ptyLink.open(arguments.link, &error)) {
    case PtyLink::OpenResult::Opened:
        break;
    case PtyLink::OpenResult::PathTaken:
        return usageError(error);
    case PtyLink::OpenResult::Failed:
        std::fprintf(stderr, "virtualsign: %s\n", qPrintable(error));
        return kFailure;
    }

    StopSignals stopSignals;
    // A stop request only ends the event loop; the link is closed below, after exec returns, and
    // exec's status becomes the exit status.
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &app, &QCoreApplication::quit);
    ControlInput control;
    // Each settle request prints what settle returns, flushed at once so a process reading the
    // pipe sees it without waiting for the buffer to fill.
    QObject::connect(&control, &ControlInput::settleRequested, &ptyLink, [&ptyLink] {
        std::printf("settled %d\n", ptyLink.settle());
        std::fflush(stdout);
    });
    // Printed only once the link is open and both handlers are connected, and flushed, so whoever
    // waits for this line can open the link at once.
    std::printf("ready %s\n", qPrintable(arguments.link));
    std::fflush(stdout);
    const int status = app.exec();
    ptyLink.close();
    return status;
#endif
}
