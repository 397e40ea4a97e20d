#include "ProgramCommands.h"

#include "CommandLine.h"
#include "ProgramFile.h"
#include "TLedProgram.h"

namespace {

using Context = CommandLine::Context;

QString kindName(int code)
{
    const std::optional<TLedProgram> kind = KindCode::kindOf(quint8(code));
    if (!kind || code > 255)
        return QStringLiteral("code %1").arg(code);
    switch (*kind) {
    case TLedProgram::mbAnimination:
        return QStringLiteral("animation %1").arg(code);
    case TLedProgram::mbdate:
        return QStringLiteral("date");
    case TLedProgram::mbtime:
        return QStringLiteral("clock");
    case TLedProgram::mbtemp:
        return QStringLiteral("temperature");
    case TLedProgram::mbtext:
        return QStringLiteral("text");
    case TLedProgram::mbtext2:
        return QStringLiteral("text2");
    }
    return QString();
}

int programInfoCommand(Context& c, const QStringList& arguments)
{
    if (arguments.size() != 1) {
        c.err << "usage: crossctl program-info PROGRAM.db\n";
        return CommandLine::UsageError;
    }
    QString error;
    const std::optional<QVector<ProgramRow>> rows = ProgramFile::read(arguments.first(), &error);
    if (!rows) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    // The file keeps the last item first.
    for (auto row = rows->crbegin(); row != rows->crend(); ++row) {
        const bool isStatic = row->inspeed & 0x80;
        c.out << CommandLine::printable(row->index) << '\t' << CommandLine::printable(row->caption) << '\t'
              << kindName(row->name.toInt()) << '\t' << "effects " << row->inmode << '/' << row->outmode << '\t'
              << "speed " << (row->inspeed & 0x7F) << (isStatic ? " static" : "") << '\t' << "pause " << row->stoptime
              << '\t' << (row->time == QLatin1String("0") ? "checked" : "unchecked") << '\n';
    }
    return CommandLine::Ok;
}

} // namespace

void addProgramCommands(CommandLine& commandLine)
{
    commandLine.addCommand({QStringLiteral("program-info"), QStringLiteral("program-info PROGRAM.db"),
                            QStringLiteral("lists the items of a program file, one a line: position, caption, "
                                           "kind, entry/exit effects, speed, pause, checked"),
                            programInfoCommand});
}
