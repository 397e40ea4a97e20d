/*
 * Registers four commands over the home's send history and the running editor. history and
 * history-resend both read every row through ShowAllList; history prints them as tab-separated
 * lines or one JSON array, while history-resend finds one row by its number, restores that record
 * into a ProgramStore through HistoryRestore and hands a CliSend built from it to runSend.
 * history-clear empties the database, and window-command passes a text to the editor through
 * SingleInstance, turning each delivery result into an exit status.
 */
#include "HistoryCommands.h"

#include "CommandLine.h"
#include "HistoryDatabase.h"
#include "HistoryRestore.h"
#include "SendCommands.h"
#include "SendHistory.h"
#include "SingleInstance.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <memory>

namespace {

using Context = CommandLine::Context;

// The same names serve the text and JSON output; a kind not listed prints as "unknown".
const char* kindName(int kind)
{
    switch (kind) {
    case SendHistory::Clock:
        return "clock";
    case SendHistory::BrightnessOnly:
        return "brightness";
    case SendHistory::WorkingHoursOnly:
        return "working-hours";
    case SendHistory::SpecialPeriodsOnly:
        return "special-periods";
    case SendHistory::Normal:
        return "normal-program";
    case SendHistory::Special:
        return "special-program";
    default:
        return "unknown";
    }
}

QString outcomeName(HistoryOutcome outcome)
{
    switch (outcome) {
    case HistoryOutcome::Ok:
        return QStringLiteral("ok");
    case HistoryOutcome::Failed:
        return QStringLiteral("failed");
    case HistoryOutcome::Cancelled:
        return QStringLiteral("cancelled");
    case HistoryOutcome::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString outcomeOf(const HistoryListRow& row)
{
    if (row.outcome != HistoryOutcome::Failed)
        return outcomeName(row.outcome);
    // Text form of a failure, its lines joined: "a\nb" gives "failed: a; b".
    return QStringLiteral("failed: ") + row.failures.split(QLatin1Char('\n')).join(QStringLiteral("; "));
}

// The history of the home, opened; nothing after a message.
bool openDatabase(Context& c, HistoryDatabase& db)
{
    QString error;
    if (!db.open(&error)) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return false;
    }
    // A notice still lets the command go on; only a failure to open stops it.
    if (!db.notice().isEmpty())
        c.err << "crossctl: " << CommandLine::printable(db.notice()) << '\n';
    return true;
}

int historyCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    QString limitText;
    if (!CommandLine::takeValue(c, args, QStringLiteral("--limit"), &limitText))
        return CommandLine::UsageError;
    bool limitOk = true;
    // -1 stands for no limit; text that is not a number, or a number below zero, is a usage error.
    const int limit = limitText.isNull() ? -1 : limitText.toInt(&limitOk);
    if (!args.isEmpty() || !limitOk || (!limitText.isNull() && limit < 0)) {
        c.err << "usage: crossctl history [--limit N]\n";
        return CommandLine::UsageError;
    }
    HistoryDatabase db(c.home);
    if (!openDatabase(c, db))
        return CommandLine::UsageError;
    QString error;
    // All rows are read before the limit applies, so the limit keeps the first rows in
    // ShowAllList's order.
    const std::optional<QVector<HistoryListRow>> rows = db.ShowAllList(&error);
    if (!rows) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    int shown = 0;
    QJsonArray records;
    for (const HistoryListRow& row : *rows) {
        // Example with --limit 2: rows one and two pass with shown at 0 and 1, the third meets 2
        // and stops; --limit 0 shows none.
        if (limit >= 0 && shown++ >= limit)
            break;
        const QStringList& signs = row.signs;
        if (c.json) {
            QJsonObject record{{QStringLiteral("number"), row.Bianhao},
                               {QStringLiteral("time"), row.Datatime},
                               {QStringLiteral("kind"), kindName(row.ID)},
                               {QStringLiteral("name"), row.Name},
                               {QStringLiteral("signs"), QJsonArray::fromStringList(signs)},
                               {QStringLiteral("outcome"), outcomeName(row.outcome)}};
            // Failure lines are given only for failed and cancelled rows, as an array without
            // empty lines.
            if (row.outcome == HistoryOutcome::Failed || row.outcome == HistoryOutcome::Cancelled)
                record.insert(QStringLiteral("failures"),
                              QJsonArray::fromStringList(row.failures.split(QLatin1Char('\n'), Qt::SkipEmptyParts)));
            records.append(record);
            continue;
        }
        // One tab-separated line per row; each text field is escaped so it stays on that line.
        c.out << row.Bianhao << '\t' << CommandLine::printable(row.Datatime) << '\t' << kindName(row.ID) << '\t'
              << CommandLine::printable(row.Name) << '\t' << CommandLine::printable(signs.join(QLatin1Char(' ')))
              << '\t' << CommandLine::printable(outcomeOf(row)) << '\n';
    }
    // JSON is printed once, after the loop, as one array, which is empty when no row passed.
    if (c.json)
        CommandLine::printJson(c, records);
    return CommandLine::Ok;
}

int resendCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    QString random;
    if (!CommandLine::takeValue(c, args, QStringLiteral("--random"), &random))
        return CommandLine::UsageError;
    bool numberOk = false;
    // Exactly one positional argument is needed; otherwise numberOk stays false and the usage
    // message follows.
    const int bianhao = args.size() == 1 ? args.first().toInt(&numberOk) : 0;
    if (!numberOk || bianhao <= 0 ||
        (!random.isNull() && random != QLatin1String("yes") && random != QLatin1String("no"))) {
        c.err << "usage: crossctl history-resend [--random yes|no] N\n";
        return CommandLine::UsageError;
    }
    auto db = std::make_unique<HistoryDatabase>(c.home);
    if (!openDatabase(c, *db))
        return CommandLine::UsageError;
    QString error;
    const std::optional<QVector<HistoryListRow>> rows = db->ShowAllList(&error);
    if (!rows) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    // The number is looked up among all rows; an unknown one is a usage error, not a sign failure.
    const auto row =
        std::find_if(rows->cbegin(), rows->cend(), [bianhao](const HistoryListRow& r) { return r.Bianhao == bianhao; });
    if (row == rows->cend()) {
        c.err << "crossctl: the history has no record " << bianhao << '\n';
        return CommandLine::UsageError;
    }

    ProgramStore store;
    HistoryRestore restore(*db, c.home, store);
    // The row's kind is passed along with its number; the restored data lands in store.
    const std::optional<openHistory> record = restore.GetdateFromAccess(bianhao, row->ID, &error);
    if (!record) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    // A record naming no sign is refused before anything is sent.
    if (record->SnOfLed.isEmpty()) {
        c.err << "crossctl: record " << bianhao << " names no sign\n";
        return CommandLine::UsageError;
    }

    CliSend send;
    // store must outlive runSend, since the send reads it through this pointer.
    send.store = &store;
    send.kind = record->program;
    send.targets = record->serials();
    send.synchronise = record->master();
    // 0 when --random is absent, 1 for yes, 2 for no.
    send.randomAnswer = random.isNull() ? 0 : (random == QLatin1String("yes") ? 1 : 2);
    // Working-hours and special-periods records both resend as WorkingHoursOnly; normal, special
    // and any other kind resend the program with its settings.
    switch (row->ID) {
    case SendHistory::Clock:
        send.type = SendType::ClockOnly;
        break;
    case SendHistory::BrightnessOnly:
        send.type = SendType::BrightnessOnly;
        break;
    case SendHistory::WorkingHoursOnly:
    case SendHistory::SpecialPeriodsOnly:
        send.type = SendType::WorkingHoursOnly;
        break;
    default:
        send.type = SendType::ProgramWithSettings;
        break;
    }
    // Closed before the send records itself in the same file.
    db.reset();
    return runSend(c, send);
}

int clearCommand(Context& c, const QStringList& arguments)
{
    if (!arguments.isEmpty()) {
        c.err << "usage: crossctl history-clear\n";
        return CommandLine::UsageError;
    }
    HistoryDatabase db(c.home);
    if (!openDatabase(c, db))
        return CommandLine::UsageError;
    QString error;
    if (!db.clearAll(&error)) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    return CommandLine::Ok;
}

int windowCommand(Context& c, const QStringList& arguments)
{
    // Exactly one non-empty text is accepted.
    if (arguments.size() != 1 || arguments.first().isEmpty()) {
        c.err << "usage: crossctl window-command TEXT\n";
        return CommandLine::UsageError;
    }
    QString problem;
    // Sent exits 0, no editor 1, still busy after kBusyWaitMs 3; Refused leaves the switch and
    // reports problem with exit 2.
    switch (SingleInstance::sendText(c.home, arguments.first(), SingleInstance::kBusyWaitMs, &problem)) {
    case SingleInstance::Delivery::Sent:
        c.out << "sent to the running editor\n";
        return CommandLine::Ok;
    case SingleInstance::Delivery::NoEditor:
        c.err << "crossctl: no editor is running for " << CommandLine::printable(c.home) << '\n';
        return CommandLine::SignFailed;
    case SingleInstance::Delivery::Busy:
        c.err << "crossctl: the editor running for " << CommandLine::printable(c.home)
              << " is busy and did not take the command; try again\n";
        return CommandLine::EditorBusy;
    case SingleInstance::Delivery::Refused:
        break;
    }
    c.err << "crossctl: " << CommandLine::printable(problem) << "; nothing sent\n";
    return CommandLine::UsageError;
}

} // namespace

// Added in this order, which is also the order usage lists them in.
void addHistoryCommands(CommandLine& commandLine)
{
    commandLine.addCommand({QStringLiteral("history"), QStringLiteral("history [--limit N]"),
                            QStringLiteral("lists the sends, newest first: number, time, kind, name, signs, outcome"),
                            historyCommand});
    commandLine.addCommand({QStringLiteral("history-resend"), QStringLiteral("history-resend [--random yes|no] N"),
                            QStringLiteral("restores the settings (and program) of record N and sends them again "
                                           "to its signs"),
                            resendCommand});
    commandLine.addCommand({QStringLiteral("history-clear"), QStringLiteral("history-clear"),
                            QStringLiteral("empties the history and its program copies"), clearCommand});
    commandLine.addCommand({QStringLiteral("window-command"), QStringLiteral("window-command TEXT"),
                            QStringLiteral("sends a command (ProgramShow, CurrenShow0, HistoryShow ...) to the "
                                           "editor running on the home; exit 1 when none runs, 3 when it stays busy"),
                            windowCommand});
}
