/*
 * Parses crossctl's global options, picks a command from the table filled by addCommand, and runs
 * it with a Context holding the home, the port, both streams and the JSON switch. Before the
 * command runs, the home is seeded with the shipped data and its ini file is checked, each only
 * warning on failure. The static helpers let command functions strip flags, values and serials
 * from their own arguments and report misuse on the context's error stream.
 */
#include "CommandLine.h"

#include "DemoSignHome.h"
#include "Home.h"
#include "IniFile.h"
#include "SerialNumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

CommandLine::CommandLine(QTextStream& out, QTextStream& err)
    : m_out(out)
    , m_err(err)
{
}

QString CommandLine::printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            break;
        default:
            shown.append(ch);
            continue;
        }
        if (ch == QLatin1Char('\n'))
            shown.append(QLatin1String("\\n"));
        else if (ch == QLatin1Char('\r'))
            shown.append(QLatin1String("\\r"));
        else if (ch == QLatin1Char('\t'))
            shown.append(QLatin1String("\\t"));
        else if (ch.unicode() < 0x100)
            shown.append(QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')));
        else
            shown.append(QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0')));
    }
    return shown;
}

bool CommandLine::takeSerials(Context& c, const QStringList& args, QStringList* serials)
{
    const QStringList given = args; // serials may be args itself
    serials->clear();
    for (const QString& serial : given) {
        // On the first invalid serial it returns false with serials holding only the ones before
        // it.
        if (!SerialNumber::isValid(serial)) {
            c.err << "crossctl: " << printable(SerialNumber::invalidMessage(serial)) << '\n';
            return false;
        }
        *serials << SerialNumber::canonical(serial);
    }
    return true;
}

QStringList CommandLine::serialsOrDemo(const Context& c, const QStringList& serials)
{
    // Serials given explicitly win even under demo.
    if (serials.isEmpty() && DemoSignHome::isNamedBy(c.port))
        return {DemoSignHome::serial()};
    return serials;
}

void CommandLine::demoSerialFirst(const Context& c, QStringList* args, int count)
{
    // Example with count 2: args ["x"] under --port demo becomes [demo serial, "x"]; an empty
    // args, or one with two entries, is left alone.
    if (args->size() == count - 1 && DemoSignHome::isNamedBy(c.port))
        args->prepend(DemoSignHome::serial());
}

bool CommandLine::takeFlag(Context& c, QStringList& args, const QString& name, bool* set)
{
    // removeAll both counts and strips the flag, so args is already without it when the count is
    // checked.
    const qsizetype count = args.removeAll(name);
    if (count > 1) {
        c.err << "crossctl: " << name << " is given " << count << " times; give it once\n";
        return false;
    }
    *set = count == 1;
    return true;
}

bool CommandLine::takeValue(Context& c, QStringList& args, const QString& name, QString* value)
{
    // Counted before anything is removed, so on a repeat args is left whole.
    if (args.count(name) > 1) {
        c.err << "crossctl: " << name << " is given " << args.count(name) << " times; give it once\n";
        return false;
    }
    // Example: ["--limit", "5", "x"] sets value to "5" and leaves ["x"]; a name that is last in
    // args has no value.
    const int at = int(args.indexOf(name));
    if (at < 0)
        return true;
    if (at + 1 >= args.size()) {
        c.err << "crossctl: " << name << " needs a value\n";
        return false;
    }
    *value = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

void CommandLine::addCommand(Command command)
{
    m_commands.append(std::move(command));
}

void CommandLine::printJson(Context& c, const QJsonValue& value)
{
    // An array is printed as an array document; every other value is printed as an object.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    c.out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

bool CommandLine::draws(const QStringList& arguments) const
{
    // The first argument that names a command; an option's value that happens
    // to name one only costs the GUI layer's start.
    for (const QString& argument : arguments) {
        for (const Command& command : m_commands) {
            if (command.name == argument)
                return command.drawing;
        }
    }
    return false;
}

QString CommandLine::usage() const
{
    QString text =
        QStringLiteral("Usage: crossctl [--home DIR] [--port DEVICE] COMMAND [ARGS]\n\n"
                       "Options:\n"
                       "  --home DIR      data folder (default: the editor's)\n"
                       "  --port DEVICE   use this serial device; no port discovery\n"
                       "  --port demo     try crossctl without a sign: the demonstration sign runs inside\n"
                       "                  crossctl, logs what it receives to DIR/Demo/sign.log, and is\n"
                       "                  addressed by the commands given no SERIAL\n"
                       "  --json          the read commands (signs, program-info, version, history) print JSON\n"
                       "  --help          this text\n"
                       "  --version       the program's version\n");
    if (!m_commands.isEmpty()) {
        text += QStringLiteral("\nCommands:\n");
        // Commands are listed in the order addCommand received them.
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
    bool json = false;
    int i = 0;
    // Options are read up to the first argument not starting with '-', which is taken as the
    // command's name; --help and --version end the run there, before any home is chosen.
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            m_out << usage();
            return Ok;
        }
        if (arg == QLatin1String("--json")) {
            json = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            m_out << "crossctl " << QCoreApplication::applicationVersion() << '\n';
            return Ok;
        }
        // Both "--home DIR" and "--home=DIR" are taken; only the first '=' splits, so "--home=a=b"
        // gives "a=b".
        const QString option = arg.section(QLatin1Char('='), 0, 0);
        if (option == QLatin1String("--home") || option == QLatin1String("--port")) {
            QString& value = option == QLatin1String("--home") ? home : port;
            // A null value means not yet given, which makes a second --home or --port a usage
            // error.
            if (!value.isNull()) {
                m_err << "crossctl: " << option << " is given twice; give it once\n";
                return UsageError;
            }
            // A value after a separate word is taken even if it starts with '-', so "--port
            // --json" sets port to "--json".
            if (arg.contains(QLatin1Char('='))) {
                value = arg.section(QLatin1Char('='), 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
            } else {
                m_err << "crossctl: " << arg << " needs a value\n";
                return UsageError;
            }
            continue;
        }
        if (arg.startsWith(QLatin1Char('-'))) {
            m_err << "crossctl: unknown option " << arg << '\n' << usage();
            return UsageError;
        } else
            break;
    }
    // No command name left after the options prints usage and exits 2.
    if (i >= arguments.size()) {
        m_err << usage();
        return UsageError;
    }
    const QString name = arguments.at(i);
    // The first command whose name matches runs, and its status becomes the exit status.
    for (const Command& command : m_commands) {
        if (command.name != name)
            continue;
        Context context{Home::choose(home, QCoreApplication::applicationDirPath()), port, m_out, m_err, json};
        // The home crossctl opens first gets the shipped data, as the
        // editor's does: its sends then use the same language and lists.
        QString unseeded;
        if (!Home(context.home).seed(Home::shareDir(QCoreApplication::applicationDirPath()), &unseeded))
            m_err << "crossctl: " << printable(unseeded) << '\n';
        // A configuration that is not read (too large, a device, a folder)
        // gives every command its defaults: say so before anything is done.
        QString unread;
        if (!IniFile(Home(context.home).iniPath()).checkReadable(&unread))
            m_err << "crossctl: " << printable(unread) << '\n';
        // --json may come after the command's name too.
        QStringList rest = arguments.mid(i + 1);
        bool jsonAfter = false;
        // takeFlag fails on a second --json after the name; one before the name and one after are
        // both accepted.
        if (!takeFlag(context, rest, QStringLiteral("--json"), &jsonAfter))
            return UsageError;
        context.json = context.json || jsonAfter;
        return command.run(context, rest);
    }
    m_err << "crossctl: unknown command " << name << '\n' << usage();
    return UsageError;
}
