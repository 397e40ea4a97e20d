/*
 * Turns crossctl's send, set-clock, brightness and hours commands into one CliSend and runs it
 * through a SendSession. send() reads the flags, the program file and the serials, checks that the
 * home's settings can be read, and loads the program file into a ProgramStore. runSend() then
 * picks the targets, settles the random-play answer and builds the SendRequest. For a program file
 * it checks the whole transfer in memory, writes the file into the home only if that check passes,
 * and only then sends. It reports the outcome on stdout and maps it to an exit status.
 */
#include "SendCommands.h"

#include "CancelSignals.h"
#include "CliLink.h"
#include "CommandLine.h"
#include "Console.h"
#include "Home.h"
#include "HomeTransferSource.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramTransfer.h"
#include "SendHistory.h"
#include "SendSession.h"
#include "SettingsPayloads.h"
#include "SignChoice.h"
#include "SignClass.h"
#include "SignLink.h"
#include "TerminalProgress.h"

#include <QDate>
#include <QDir>
#include <cstdio>

namespace {

using Context = CommandLine::Context;

// "XA010-0009: clock (DA), brightness (DC); XA010-0007: program item 3 (number 3)".
QString failedSteps(const TransferReport& report)
{
    // For each failed sign, collects its distinct steps in report order. For example, failures (A,
    // clock), (A, clock), (A, brightness) give "A: clock, brightness". Failures with an empty
    // serial are listed without a prefix.
    QStringList signs;
    for (const QString& serial : report.failedSigns()) {
        QStringList steps;
        for (const TransferFailure& failure : report.failures) {
            if (failure.serial == serial && !steps.contains(failure.step))
                steps << failure.step;
        }
        signs << (serial.isEmpty() ? steps.join(QStringLiteral(", "))
                                   : serial + QStringLiteral(": ") + steps.join(QStringLiteral(", ")));
    }
    return signs.join(QStringLiteral("; "));
}

// Settings taken from a configuration that could not be read would replace
// the pharmacy's own with the defaults: nothing goes out then.
bool settingsReadable(Context& c, const IniFile& ini, SendType type)
{
    // A clock-only send is never refused here: refused stays null, so the function returns true
    // whatever the configuration holds.
    const QString refused = type == SendType::ClockOnly ? QString() : ini.refusal();
    if (refused.isEmpty())
        return true;
    c.err << "crossctl: " << CommandLine::printable(refused) << "; nothing was sent\n";
    return false;
}

// Every argument, configuration or file problem returns UsageError before any sign is contacted.
int send(Context& c, const QStringList& arguments, SendType type)
{
    QStringList args = arguments;
    bool special = false;
    bool synchronise = false;
    QString random;
    if (!CommandLine::takeFlag(c, args, QStringLiteral("--special"), &special) ||
        !CommandLine::takeFlag(c, args, QStringLiteral("--sync"), &synchronise) ||
        !CommandLine::takeValue(c, args, QStringLiteral("--random"), &random))
        return CommandLine::UsageError;
    // Same encoding as CliSend: "--random yes" gives 1, "no" gives 2. Without the flag it stays 0,
    // which lets runSend ask.
    int randomAnswer = 0;
    if (!random.isNull()) {
        if (random != QLatin1String("yes") && random != QLatin1String("no")) {
            c.err << "crossctl: --random takes yes or no\n";
            return CommandLine::UsageError;
        }
        randomAnswer = random == QLatin1String("yes") ? 1 : 2;
    }
    QString programPath;
    // Only a full send takes a program file, and it is the first argument. With no arguments the
    // path stays empty and the check below rejects it.
    if (type == SendType::ProgramWithSettings && !args.isEmpty())
        programPath = args.takeFirst();
    args = CommandLine::serialsOrDemo(c, args);
    if (args.isEmpty() || (type == SendType::ProgramWithSettings && programPath.isEmpty())) {
        c.err << "crossctl: give " << (type == SendType::ProgramWithSettings ? "a program file and " : "")
              << "at least one sign serial number\n";
        return CommandLine::UsageError;
    }
    // takeSerials writes the accepted serials back into args.
    if (!CommandLine::takeSerials(c, args, &args))
        return CommandLine::UsageError;

    const Home home(c.home);
    // Checked here so that a bad configuration stops the command before the program file is read.
    // runSend checks again because it takes any CliSend.
    if (!settingsReadable(c, IniFile(home.iniPath()), type))
        return CommandLine::UsageError;
    const ProgramKind kind = special ? ProgramKind::Special : ProgramKind::Normal;
    ProgramStore store;
    store.editing = kind;
    ProgramFileContext context;
    context.home = home.dir();
    context.restoreHours = false; // the hours of vivizudu.ini go with the send
    std::optional<OpenedProgram> opened;
    if (!programPath.isEmpty()) {
        QString error;
        // On success the file is taken into the store and kept in opened. That lets runSend write
        // its bitmaps and settings to the home only after the send's check.
        opened = ProgramFile::load(programPath, store, kind, context, &error);
        if (!opened) {
            c.err << "crossctl: " << CommandLine::printable(error) << '\n';
            return CommandLine::UsageError;
        }
        ProgramFile::takeInto(*opened, store, kind, context);
    }

    // The request points at store, opened and context, which are locals of this function. They
    // stay valid because runSend returns before they go out of scope.
    CliSend request{&store, kind, type, args, synchronise, randomAnswer};
    if (opened) {
        request.opened = &*opened;
        request.openedContext = &context;
    }
    return runSend(c, request);
}

} // namespace

int runSend(CommandLine::Context& c, const CliSend& send)
{
    const Home home(c.home);
    const ProgramKind kind = send.kind;
    const SendType type = send.type;

    // The same rules as the editor's choice of signs.
    SignChoice choice;
    choice.chooseTargets(send.targets, send.synchronise);

    // Every question before the first frame: asked on the terminal; without one the answer is no.
    int randomAnswer = send.randomAnswer;
    // Only a full Normal send asks. The default is no (2), and yes (1) needs a line read from a
    // terminal that starts with y or Y. End of input, or no terminal, leaves the answer at no.
    if (type == SendType::ProgramWithSettings && kind == ProgramKind::Normal && randomAnswer == 0) {
        randomAnswer = 2;
        if (Console::isTerminal(stdin)) {
            c.err << "Play the animations at random outside the opening hours? [y/N] ";
            c.err.flush();
            char line[16] = {};
            if (std::fgets(line, sizeof line, stdin) && (line[0] == 'y' || line[0] == 'Y'))
                randomAnswer = 1;
        }
    }

    const IniFile ini(home.iniPath());
    if (!settingsReadable(c, ini, type))
        return CommandLine::UsageError;
    SendRequest request = SendRequest::make(home.dir(), *send.store, kind, type, choice);
    if (send.opened) {
        // Its pictures go out as they were checked, whole, before anything of it goes into the home.
        for (const auto& [path, bytes] : send.opened->bitmapFiles)
            request.pictures.insert(path, bytes);
        // The check reads the pictures from the request's in-memory copies, not from disk. Files
        // not yet in the home are judged exactly as they will be sent.
        HomeTransferSource source(request.animationCodes, {});
        source.pictures = request.pictures;
        source.readsDisk = false;
        const TransferReport refusal = ProgramTransfer::check(request.transferRequest(), source);
        if (refusal.refused) {
            for (const QString& line : refusal.lines())
                c.err << CommandLine::printable(line) << '\n';
            c.err << "crossctl: nothing was sent to the signs\n";
            return CommandLine::UsageError;
        }
        QString error;
        // Reached only after the check passed. A failed write still stops the command before any
        // frame goes out.
        if (!ProgramFile::writeToHome(*send.opened, kind, *send.openedContext, &error)) {
            c.err << "crossctl: " << CommandLine::printable(error) << "; nothing was sent to the signs\n";
            return CommandLine::UsageError;
        }
    }
    CliLink cli(c);
    // The settings sent and the settings recorded in the history come from the same configuration
    // and the same date.
    request.settings = SettingsPayloads::fromHome(ini, kind, QDate::currentDate());
    // Recorded as the editor records its sends, in the same history.
    request.kept = SendHistory::Settings::fromHome(ini, kind, QDate::currentDate());
    request.kept.signChoice = true;
    request.kept.signClass = choice.currentClass;
    request.randomAnswer = randomAnswer;
    request.port = cli.link().portChoice();

    TerminalProgress progress(c.err, TerminalProgress::onTerminal());
    SendSession session;
    // Called for each sign before its frames: it names the sign on the progress line, then runs
    // discovery for that serial.
    session.setDiscovery([&cli, &progress](const QString& serial, SignLink&) {
        progress.setSign(serial);
        cli.discoverFor(serial);
    });
    QObject::connect(&session, &SendSession::stepStarted, &session,
                     [&progress](const QString& serial, const QString& step, int attempt) {
                         progress.setSign(serial);
                         progress.setStep(step, attempt);
                     });
    QObject::connect(&session, &SendSession::progressChanged, &session,
                     [&progress](int percent) { progress.setPercent(percent); });

    // Stays alive through the run and the report, so its exitStatus can decide the status of a
    // cancelled or failed send.
    const CancelSignals signals(session.cancelFlag());
    const SendSession::Outcome outcome = session.run(cli.link(), request);
    const TransferReport& report = outcome.report;
    // Ends the progress line first, so that the notices below start on their own line.
    progress.finish();
    if (!outcome.notice.isEmpty())
        c.err << "crossctl: " << CommandLine::printable(outcome.notice) << '\n';
    if (!outcome.recordError.isEmpty())
        c.err << "crossctl: " << CommandLine::printable(outcome.recordError) << '\n';
    // Success is the only case that writes to stdout. The history number is added only when it is
    // positive.
    if (report.ok()) {
        // The outcome, the one line a script or a log gets.
        c.out << "sent to " << send.targets.join(QLatin1Char(' '));
        if (outcome.bianhao > 0)
            c.out << " (history record " << outcome.bianhao << ')';
        c.out << '\n';
        return CommandLine::Ok;
    }
    for (const QString& line : report.lines())
        c.err << CommandLine::printable(line) << '\n';
    // A refused send returns UsageError. Cancelled and failed sends return SignFailed, passed
    // through signals.exitStatus.
    if (report.refused) {
        c.err << "crossctl: nothing was sent to the signs\n";
        return CommandLine::UsageError;
    }
    if (report.cancelled()) {
        c.err << "crossctl: cancelled: " << CommandLine::printable(report.cancelledSigns.join(QLatin1Char(' ')))
              << '\n';
        return signals.exitStatus(CommandLine::SignFailed);
    }
    c.err << "crossctl: failed: " << CommandLine::printable(failedSteps(report)) << '\n';
    return signals.exitStatus(CommandLine::SignFailed);
}

void addSendCommands(CommandLine& commandLine)
{
    commandLine.addCommand(
        {QStringLiteral("send"), QStringLiteral("send [--special] [--sync] [--random yes|no] PROGRAM.db SERIAL..."),
         QStringLiteral("send a program file with the settings of the home to the signs"),
         [](Context& c, const QStringList& args) { return send(c, args, SendType::ProgramWithSettings); }});
    commandLine.addCommand({QStringLiteral("set-clock"), QStringLiteral("set-clock SERIAL..."),
                            QStringLiteral("set the signs' clock to this computer's time"),
                            [](Context& c, const QStringList& args) { return send(c, args, SendType::ClockOnly); }});
    commandLine.addCommand(
        {QStringLiteral("brightness"), QStringLiteral("brightness [--special] SERIAL..."),
         QStringLiteral("send the brightness of the home's settings"),
         [](Context& c, const QStringList& args) { return send(c, args, SendType::BrightnessOnly); }});
    commandLine.addCommand(
        {QStringLiteral("hours"), QStringLiteral("hours [--special] SERIAL..."),
         QStringLiteral("send the working hours (or the special periods)"),
         [](Context& c, const QStringList& args) { return send(c, args, SendType::WorkingHoursOnly); }});
}
