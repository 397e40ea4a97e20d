// crossedit: the editor and controller of the cross signs.

#include "Home.h"
#include "Logging.h"
#include "PeerWindow.h"
#include "SharedWindowBlock.h"
#include "SingleInstance.h"
#include "StartDecision.h"
#include "TerminationSignals.h"
#include "WindowMessages.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

const QCommandLineOption kHomeOption(QStringLiteral("home"),
                                     QStringLiteral("Use DIR as the data folder instead of the program's folder."),
                                     QStringLiteral("DIR"));

void describe(QCoreApplication& app, QCommandLineParser& parser)
{
    QCoreApplication::setApplicationName(QStringLiteral("crossedit"));
    QCoreApplication::setOrganizationName(QStringLiteral("PharmaCross"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));
    parser.setApplicationDescription(QStringLiteral("Editor and controller of LED cross signs"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kHomeOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("HistoryShow opens the history window."),
                                 QStringLiteral("[command]"));
    parser.process(app);
}

// --help and --version answer without a window system; without one the
// editor says why it cannot start instead of aborting.
int answerWithoutWindows(int argc, char* argv[])
{
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        asked = asked || arg == "--help" || arg == "-h" || arg == "-?" || arg == "--version" || arg == "-v";
    }
#ifdef Q_OS_UNIX
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    const bool noDisplay = false;
#endif
    if (!asked && !noDisplay)
        return -1;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    describe(app, parser); // prints and ends for --help and --version
    std::fputs("crossedit: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (const int status = answerWithoutWindows(argc, argv); status >= 0)
        return status;
    QApplication app(argc, argv);
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    describe(app, parser);
    const QCommandLineOption& homeOption = kHomeOption;

    const QString executableDir = QApplication::applicationDirPath();
    const Home home(Home::choose(parser.value(homeOption), executableDir));
    QString error;
    if (!home.seed(Home::shareDir(executableDir), &error))
        qCWarning(lcShell) << error;
    // Relative paths of the program are relative to its data folder.
    QDir::setCurrent(home.dir());

    const QStringList parameters = parser.positionalArguments();
    ShellOptions options;
    options.startCommand = parameters.value(0);

    SingleInstance instance(home.dir());
    const SingleInstance::Claim claim = instance.claim();
    if (claim == SingleInstance::Claim::Refused) {
        std::fprintf(stderr, "crossedit: %s\n", qPrintable(instance.problem().message()));
        ApplicationShell::reportUntrustedInstance(home, instance.problem());
        return 1;
    }
    // The window other programs reach the editor through exists before any other.
    WindowMessages messages(SingleInstance::instanceName(home.dir()));
    SharedWindowBlock block;
    StartDecision::Block blockState = StartDecision::Block::Unavailable;
    if (block.open()) {
        const quint32 stored = block.handle();
        // An editor that died may have left its window's handle behind.
        const bool namesEditor = stored != 0 && stored != messages.handle() && PeerWindow(stored).exists();
        blockState = namesEditor ? StartDecision::Block::NamesEditor : StartDecision::Block::Empty;
    }
    const StartDecision decision = StartDecision::decide(blockState, claim, !parameters.isEmpty());
    if (decision.restoreByWindow)
        PeerWindow(block.handle()).restore();
    // The first instance may have taken the lock an instant ago: it answers once it listens.
    if (decision.restoreBySocket && !instance.askRunningInstanceToRestore(5000)) {
        qCWarning(lcShell) << "another instance holds" << SingleInstance::lockPath(home.dir()) << "but does not answer";
        // Ending in silence would look like an editor that does not start.
        if (decision.end) {
            ApplicationShell::reportSilentInstance(home);
            return 1;
        }
    }
    if (decision.end)
        return 0;
    if (decision.storeOwnWindow && messages.handle() != 0)
        block.store(messages.handle());

    ApplicationShell shell(home, options);
    QObject::connect(&instance, &SingleInstance::restoreRequested, &shell, &ApplicationShell::restoreMainWindow);
    QObject::connect(&instance, &SingleInstance::textReceived, &shell, &ApplicationShell::handleCommandText);
    QObject::connect(&messages, &WindowMessages::restoreRequested, &shell, &ApplicationShell::restoreMainWindow);
    QObject::connect(&messages, &WindowMessages::textReceived, &shell, &ApplicationShell::handleCommandText);
    // A request to end during the splash is carried out once the main window is up.
    TerminationSignals termination;
    bool terminationPending = false;
    const auto terminate = [&] {
        if (Ttpform* main = shell.mainWindow(); main && main->isVisible())
            main->close();
        else
            terminationPending = true;
    };
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &shell, terminate);
    // Synchronous: Windows may end the process as soon as the message has been answered.
    QObject::connect(&messages, &WindowMessages::sessionEnding, &shell, &ApplicationShell::endSession);
    shell.start();
    // How long a start takes on a slow PC, the splash included.
    qCDebug(lcShell) << "main window shown" << sinceStart.elapsed() << "ms after the start";
    if (terminationPending)
        shell.mainWindow()->close();
    const int status = QApplication::exec();
    shell.restartIntoUpgradeIfRequested();
    qCDebug(lcShell) << "the editor ends with status" << status;
    return status;
}
