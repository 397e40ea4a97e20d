/*
 * Builds the English names of a transfer's steps and maps those names, and any failures, to keys
 * of the language files. The kCommands table ties each command to its English name and its key, so
 * command() and step() read the same strings. The item names made by itemRecord, item and
 * refusedItem are parsed back by one pattern in step(). cause() picks a key from a failure's link
 * result, firstCause() chooses which failure to show, and keys() lists every key these may return.
 */
#include "TransferWording.h"

#include "ProgramTransfer.h"

#include <QRegularExpression>

namespace {

struct CommandName
{
    TransferWording::Command command;
    const char* english;
    const char* key;
};

const CommandName kCommands[] = {
    {TransferWording::Command::Synchronisation, "synchronisation", "StepSynchronisation"},
    {TransferWording::Command::Clock, "clock", "StepClock"},
    {TransferWording::Command::Brightness, "brightness", "StepBrightness"},
    {TransferWording::Command::WorkingHours, "working hours", "StepWorkingHours"},
    {TransferWording::Command::SpecialPeriods, "special periods", "StepSpecialPeriods"},
    {TransferWording::Command::SwitchOffTime, "switch-off time", "StepSwitchOffTime"},
    {TransferWording::Command::SwitchOnTime, "switch-on time", "StepSwitchOnTime"},
    {TransferWording::Command::RandomList, "random list", "StepRandomList"},
    {TransferWording::Command::RandomPlay, "random play", "StepRandomPlay"},
};

const char* const kProgram = "program";
const char* const kStart = "start (Startdisplay)";
const char* const kPort = "port";
const char* const kHistory = "history";

// The positions in these arrays are fixed by cause() and portCause(). kCodeKeys[6] is for a send
// that did not start, and [7] is for any other failure, with its detail.
const char* const kPortKeys[] = {"CausePortMissing", "CausePortInUse", "CauseSignNotRunning"};
const char* const kCodeKeys[] = {"CauseNoAnswer", "CauseWrongAnswer", "CauseOverflow",   "CausePortLost",
                                 "CauseBusy",     "CauseCancelled",   "CauseNotStarted", "CauseOther"};

} // namespace

QString TransferWording::command(Command command, quint8 code)
{
    for (const CommandName& name : kCommands) {
        if (name.command == command)
            return QStringLiteral("%1 (%2)").arg(QLatin1String(name.english),
                                                 QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
    }
    return {};
}

QString TransferWording::itemRecord(int position, int count, int page, int pages)
{
    // Positions are 0-based but shown 1-based: position 2 of 7 reads "program item 3/7".
    QString name = QStringLiteral("program item %1/%2").arg(position + 1).arg(count);
    // The page part appears only when pages exceeds 1, so the default arguments add no page.
    if (pages > 1)
        name += QStringLiteral(", page %1/%2").arg(page + 1).arg(pages);
    return name;
}

QString TransferWording::item(int position, int number)
{
    QString name = QStringLiteral("program item %1").arg(position + 1);
    // A negative number, the default, leaves the number part out.
    if (number >= 0)
        name += QStringLiteral(" (number %1)").arg(number);
    return name;
}

QString TransferWording::refusedItem(int position)
{
    return QStringLiteral("item %1").arg(position + 1);
}

QString TransferWording::program()
{
    return QLatin1String(kProgram);
}

QString TransferWording::start()
{
    return QLatin1String(kStart);
}

QString TransferWording::port()
{
    return QLatin1String(kPort);
}

QString TransferWording::history()
{
    return QLatin1String(kHistory);
}

LocalText TransferWording::step(const QString& name)
{
    // Matches the two hex digits command() writes. The name before them is then compared with the
    // table, so an unlisted name falls through to the later checks.
    static const QRegularExpression commandName(QStringLiteral("^(.+) \\(([0-9A-F]{2})\\)$"));
    // One pattern reads all three item forms: refusedItem's "item 3" without the program prefix,
    // item()'s optional "(number n)", and itemRecord's count and page. The number is matched but
    // not kept.
    static const QRegularExpression itemName(
        QStringLiteral("^(?:program )?item (\\d+)(?:/(\\d+))?(?:, page (\\d+)/(\\d+))?(?: \\(number \\d+\\))?$"));
    if (const QRegularExpressionMatch m = commandName.match(name); m.hasMatch()) {
        for (const CommandName& command : kCommands) {
            if (m.captured(1) == QLatin1String(command.english))
                return {QLatin1String(command.key), {m.captured(2)}};
        }
    }
    if (const QRegularExpressionMatch m = itemName.match(name); m.hasMatch()) {
        // The groups that matched decide the key. A page gives StepItemPage with four arguments,
        // so "program item 3/7, page 2/3" gives 3, 7, 2, 3. A count alone gives StepItem, and
        // otherwise the result is StepItemAlone with just the position.
        if (!m.captured(3).isEmpty())
            return {QStringLiteral("StepItemPage"), {m.captured(1), m.captured(2), m.captured(3), m.captured(4)}};
        if (!m.captured(2).isEmpty())
            return {QStringLiteral("StepItem"), {m.captured(1), m.captured(2)}};
        return {QStringLiteral("StepItemAlone"), {m.captured(1)}};
    }
    const std::pair<const char*, const char*> fixed[] = {
        {kProgram, "StepProgram"}, {kStart, "StepStart"}, {kPort, "StepPort"}, {kHistory, "StepHistory"}};
    for (const auto& [english, key] : fixed) {
        if (name == QLatin1String(english))
            return {QLatin1String(key), {}};
    }
    // An empty key with the name as its only argument stands for an unknown step, shown as is.
    return {QString(), {name}};
}

LocalText TransferWording::cause(const TransferFailure& failure)
{
    switch (failure.code) {
    case LinkResult::PortUnavailable:
        // A port problem with no key of its own breaks out, to the not-started or the generic
        // cause below.
        if (LocalText port = portCause(failure.portProblem, failure.port); !port.key.isEmpty())
            return port;
        break;
    case LinkResult::NoAnswer:
        return {QLatin1String(kCodeKeys[0]), {}};
    case LinkResult::WrongAnswer:
        return {QLatin1String(kCodeKeys[1]), {}};
    case LinkResult::Overflow:
        return {QLatin1String(kCodeKeys[2]), {}};
    case LinkResult::PortLost:
        return {QLatin1String(kCodeKeys[3]), {}};
    case LinkResult::Busy:
        return {QLatin1String(kCodeKeys[4]), {}};
    case LinkResult::Cancelled:
        return {QLatin1String(kCodeKeys[5]), {}};
    case LinkResult::Ok:
        break;
    }
    // Reached for Ok and for PortUnavailable with no known problem.
    if (failure.notStarted)
        return {QLatin1String(kCodeKeys[6]), {}};
    return {QLatin1String(kCodeKeys[7]), {failure.detail}};
}

LocalText TransferWording::portCause(LinkResult::PortProblem problem, const QString& port)
{
    switch (problem) {
    case LinkResult::PortProblem::Missing:
        return {QLatin1String(kPortKeys[0]), {port}};
    case LinkResult::PortProblem::InUse:
        return {QLatin1String(kPortKeys[1]), {port}};
    case LinkResult::PortProblem::SignNotRunning:
        return {QLatin1String(kPortKeys[2]), {}};
    case LinkResult::PortProblem::None:
    case LinkResult::PortProblem::Other:
        break;
    }
    return {};
}

const TransferFailure* TransferWording::firstCause(const TransferReport& report)
{
    // A port that cannot be opened explains every failure after it.
    for (const TransferFailure& failure : report.failures) {
        // A PortUnavailable or PortLost failure wins even if it comes later. Otherwise the first
        // failure is chosen, and an empty report gives null.
        if (failure.code == LinkResult::PortUnavailable || failure.code == LinkResult::PortLost)
            return &failure;
    }
    return report.failures.isEmpty() ? nullptr : &report.failures.first();
}

bool TransferWording::antennaMayHelp(const TransferFailure& failure)
{
    return failure.code == LinkResult::NoAnswer || failure.code == LinkResult::WrongAnswer ||
           failure.code == LinkResult::Overflow;
}

QStringList TransferWording::keys()
{
    QStringList keys;
    for (const CommandName& command : kCommands)
        keys << QLatin1String(command.key);
    // These must match the literals step() returns, since keys() is what the language files are
    // checked against.
    keys << QStringLiteral("StepItemPage") << QStringLiteral("StepItem") << QStringLiteral("StepItemAlone")
         << QStringLiteral("StepProgram") << QStringLiteral("StepStart") << QStringLiteral("StepPort")
         << QStringLiteral("StepHistory");
    for (const char* key : kPortKeys)
        keys << QLatin1String(key);
    for (const char* key : kCodeKeys)
        keys << QLatin1String(key);
    return keys;
}
