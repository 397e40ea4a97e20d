#include "CommandLine.h"

#include "Home.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QDir>

CommandLine::CommandLine(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

void CommandLine::addCommand(Command command)
{
    m_commands.append(std::move(command));
}

QString CommandLine::usage() const
{
    QString text = QStringLiteral("Usage: crossctl [--home DIR] [--port DEVICE] COMMAND [ARGS]\n\n"
                                  "Options:\n"
                                  "  --home DIR      data folder (default: the program's folder)\n"
                                  "  --port DEVICE   use this serial device; no port discovery\n"
                                  "  --help          this text\n"
                                  "  --version       the program's version\n");
    if (!m_commands.isEmpty()) {
        text += QStringLiteral("\nCommands:\n");
        for (const Command& command : m_commands)
            text += QStringLiteral("  %1\n      %2\n").arg(command.synopsis, command.summary);
    }
    text += QStringLiteral("\nExit status: 0 success, 1 a sign did not answer or answered wrong, "
                           "2 usage or input error.\n");
    return text;
}

int CommandLine::run(const QStringList& arguments)
{
    QString home;
    QString port;
    int i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            m_out << usage();
            return Ok;
        }
        if (arg == QLatin1String("--version")) {
            m_out << "crossctl " << QCoreApplication::applicationVersion() << '\n';
            return Ok;
        }
        if (arg == QLatin1String("--home") || arg == QLatin1String("--port")) {
            if (i + 1 >= arguments.size()) {
                m_err << "crossctl: " << arg << " needs a value\n";
                return UsageError;
            }
            (arg == QLatin1String("--home") ? home : port) = arguments.at(++i);
            continue;
        }
        if (arg.startsWith(QLatin1String("--home=")))
            home = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--port=")))
            port = arg.mid(7);
        else if (arg.startsWith(QLatin1Char('-'))) {
            m_err << "crossctl: unknown option " << arg << '\n' << usage();
            return UsageError;
        } else
            break;
    }
    if (i >= arguments.size()) {
        m_err << usage();
        return UsageError;
    }
    const QString name = arguments.at(i);
    for (const Command& command : m_commands) {
        if (command.name != name)
            continue;
        Context context{home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(home).absolutePath(), port,
                        m_out, m_err};
        // A configuration that is not read (too large, a device, a folder)
        // gives every command its defaults: say so before anything is done.
        QString unread;
        if (!IniFile(Home(context.home).iniPath()).checkReadable(&unread))
            m_err << "crossctl: " << unread << '\n';
        return command.run(context, arguments.mid(i + 1));
    }
    m_err << "crossctl: unknown command " << name << '\n' << usage();
    return UsageError;
}
