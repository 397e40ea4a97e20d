// crossctl: the command-line tool of technicians and tests, over the same
// classes as the editor.

#include "CommandLine.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("crossctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CROSS_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    CommandLine commandLine(out, err);
    const int status = commandLine.run(app.arguments().mid(1));
    out.flush();
    err.flush();
    return status;
}
