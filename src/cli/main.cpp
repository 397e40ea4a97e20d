// crossctl: the command-line tool of technicians and tests, over the same
// classes as the editor.

#include "CommandLine.h"
#include "DeviceCommands.h"
#include "LinkCommands.h"
#include "ProgramCommands.h"
#include "RenderCommands.h"
#include "SendCommands.h"
#include "UpgradeCommands.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Text rendering needs fonts, so a GUI application; it never shows a
    // window and runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("crossctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));

    // crossctl reports every failure itself, naming the sign and the step.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("cross.*.warning=false"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandLine commandLine(out, err);
    addLinkCommands(commandLine);
    addRenderCommands(commandLine);
    addDeviceCommands(commandLine);
    addProgramCommands(commandLine);
    addSendCommands(commandLine);
    addUpgradeCommands(commandLine);
    const int status = commandLine.run(app.arguments().mid(1));
    out.flush();
    err.flush();
    return status;
}
