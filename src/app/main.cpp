// crossedit: the editor and controller of the cross signs.

#include "Home.h"
#include "Logging.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("crossedit"));
    QApplication::setOrganizationName(QStringLiteral("PharmaCross"));
    QApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor and controller of LED cross signs"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption homeOption(QStringLiteral("home"),
                                        QStringLiteral("Use DIR as the data folder instead of the program's folder."),
                                        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("HistoryShow opens the history window."),
                                 QStringLiteral("[command]"));
    parser.process(app);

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
    if (instance.claim() == SingleInstance::Claim::AnotherRuns) {
        // The first instance may have taken the lock an instant ago: it answers once it listens.
        if (!instance.askRunningInstanceToRestore(5000))
            qCWarning(lcShell) << "another instance holds" << SingleInstance::lockPath(home.dir())
                               << "but does not answer";
        if (parameters.isEmpty())
            return 0;
    }

    ApplicationShell shell(home, options);
    QObject::connect(&instance, &SingleInstance::restoreRequested, &shell, &ApplicationShell::restoreMainWindow);
    QObject::connect(&instance, &SingleInstance::textReceived, &shell, &ApplicationShell::handleCommandText);
    // A request to end during the splash is carried out once the main window is up.
    TerminationSignals termination;
    bool terminationPending = false;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &shell, [&] {
        if (Ttpform* main = shell.mainWindow(); main && main->isVisible())
            main->close();
        else
            terminationPending = true;
    });
    shell.start();
    if (terminationPending)
        shell.mainWindow()->close();
    const int status = QApplication::exec();
    shell.restartIntoUpgradeIfRequested();
    return status;
}
