// crossctl: the command-line tool of technicians and tests, over the same
// classes as the editor.

#include "CommandLine.h"
#include "Console.h"
#include "ConsoleOutput.h"
#include "DeviceCommands.h"
#include "HistoryCommands.h"
#include "LinkCommands.h"
#include "ProgramCommands.h"
#include "RenderCommands.h"
#include "SendCommands.h"
#include "UpgradeCommands.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform asks for a runtime folder it never uses here, and
// says so on every run where XDG_RUNTIME_DIR is not set (a cron job, ssh).
void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_previousHandler(type, context, message);
}

// Drawing text needs fonts, so a GUI application; it never shows a window
// and runs without a display. The other commands start without the GUI layer.
std::unique_ptr<QCoreApplication> newApplication(int& argc, char* argv[], bool drawing)
{
    if (!drawing)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_previousHandler = qInstallMessageHandler(withoutRuntimeFolderWarning);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    return app;
}

} // namespace

int main(int argc, char* argv[])
{
    Console::useUtf8();
    ConsoleOutput standardOutput(stdout);
    ConsoleOutput standardError(stderr);
    QTextStream out(&standardOutput);
    QTextStream err(&standardError);
    CommandLine commandLine(out, err);
    addLinkCommands(commandLine);
    addRenderCommands(commandLine);
    addDeviceCommands(commandLine);
    addProgramCommands(commandLine);
    addSendCommands(commandLine);
    addHistoryCommands(commandLine);
    addUpgradeCommands(commandLine);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::unique_ptr<QCoreApplication> app = newApplication(argc, argv, commandLine.draws(arguments));
    QCoreApplication::setApplicationName(QStringLiteral("crossctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));

    // crossctl reports every failure itself, naming the sign and the step;
    // the libraries' own lines come only when QT_LOGGING_RULES asks for them.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(
            QStringLiteral("cross.*.debug=false\ncross.*.info=false\ncross.*.warning=false"));

    const int status = commandLine.run(QCoreApplication::arguments().mid(1));
    out.flush();
    err.flush();
    return status;
}
