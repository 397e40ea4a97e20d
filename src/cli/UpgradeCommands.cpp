/*
 * Upgrades signs from a package. upgradeCommand reads the waits and the serials, then opens and
 * judges the package before any sign is contacted. It queries each sign's version and compares it
 * with the package, and stops on a failed comparison. An UpgradeSession then runs the upgrade,
 * with its signals driving a TerminalProgress line. Afterwards the command prints warnings, the
 * overall message and one line per sign, and derives the exit status from all of them.
 */
#include "UpgradeCommands.h"

#include "CancelSignals.h"
#include "CliLink.h"
#include "CommandLine.h"
#include "PackageCheck.h"
#include "SignLink.h"
#include "StuffedFrame.h"
#include "TerminalProgress.h"
#include "UpgradeCheck.h"
#include "UpgradePackage.h"
#include "UpgradeRun.h"
#include "UpgradeSession.h"

#include <QDir>

namespace {

using Context = CommandLine::Context;

// "--waits MS,MS,MS": the settling waits before the options, before the animations and after them.
bool parseWaits(Context& c, const QString& text, UpgradeRun::Waits* waits)
{
    // Needs exactly three comma-separated integers, each from 0 to 60000. "5000,5000" fails on the
    // count, and "5000,x,7000" fails at toInt. The loop stops at the first bad value.
    const QStringList parts = text.split(QLatin1Char(','));
    int values[3] = {};
    bool ok = parts.size() == 3;
    for (int i = 0; ok && i < 3; ++i) {
        values[i] = parts.at(i).toInt(&ok);
        ok = ok && values[i] >= 0 && values[i] <= 60000;
    }
    if (!ok) {
        c.err << "crossctl: --waits needs three waits in milliseconds (0 to 60000), as 5000,5000,7000\n";
        return false;
    }
    *waits = {values[0], values[1], values[2]};
    return true;
}

QString signLine(const UpgradeRow& row, UpgradeRun::SignOutcome outcome)
{
    const char* what = "not reached";
    switch (outcome) {
    case UpgradeRun::SignOutcome::Upgraded:
        what = "upgraded";
        break;
    case UpgradeRun::SignOutcome::Current:
        // Current means "already current" only when the sign answered the version query.
        what = row.answered ? "already current" : "did not answer";
        break;
    case UpgradeRun::SignOutcome::Incompatible:
        what = "incompatible";
        break;
    case UpgradeRun::SignOutcome::Failed:
        what = "failed";
        break;
    case UpgradeRun::SignOutcome::NotReached:
        break;
    }
    // An empty version prints as "?". For example: "SERIAL ? -> ?: did not answer".
    const QString version = row.version.isEmpty() ? QStringLiteral("?") : row.version;
    const QString upgrade = row.upgrade.isEmpty() ? QStringLiteral("?") : row.upgrade;
    return QStringLiteral("%1 %2 -> %3: %4").arg(row.serial, version, upgrade, QLatin1String(what));
}

int upgradeCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    QString waitsText;
    if (!CommandLine::takeValue(c, args, QStringLiteral("--waits"), &waitsText))
        return CommandLine::UsageError;
    UpgradeRun::Waits waits;
    if (!waitsText.isNull() && !parseWaits(c, waitsText, &waits))
        return CommandLine::UsageError;
    // With only the package given, the serials come from serialsOrDemo. If the list is still
    // shorter than two, the usage is printed.
    if (args.size() == 1)
        args += CommandLine::serialsOrDemo(c, {});
    if (args.size() < 2) {
        c.err << "crossctl: usage: crossctl upgrade PACKAGE.cross SERIAL... [--waits MS,MS,MS]\n";
        return CommandLine::UsageError;
    }
    QStringList serials;
    // mid(1) leaves out the package path, which stays in args.first().
    if (!CommandLine::takeSerials(c, args.mid(1), &serials))
        return CommandLine::UsageError;

    // A package refused is refused before any sign hears of it.
    PackageCheck::Judgement judgement;
    const QString folder =
        PackageCheck::open(args.first(), QDir(c.home).filePath(QStringLiteral("UpGrade")), &judgement);
    // An empty folder means the package was refused. Its judgement message is the only output.
    if (folder.isEmpty()) {
        c.err << "crossctl: " << CommandLine::printable(judgement.message) << '\n';
        return CommandLine::UsageError;
    }
    QString error;
    const UpgradePackage package(folder);

    CliLink cli(c);
    QList<UpgradeRow> rows;
    for (const QString& serial : serials) {
        // Discovery runs before each query so that the link reaches that sign. A failed query is
        // only reported, and the row is still compared. A failed comparison ends the command
        // before any upgrade.
        cli.discoverFor(serial);
        UpgradeRow row;
        row.serial = serial;
        const LinkResult result = UpgradeCheck::queryVersion(cli.link(), &row);
        if (!result)
            c.err << "crossctl: " << serial << ": version query (E4) failed: " << result.message() << '\n';
        if (!UpgradeCheck::compare(&row, package, &error)) {
            c.err << "crossctl: " << CommandLine::printable(error) << '\n';
            return CommandLine::UsageError;
        }
        rows << row;
    }

    UpgradeSession session;
    UpgradeSession::Request request;
    request.homeDir = c.home;
    request.packageFolder = folder;
    request.rows = rows;
    request.waits = waits;
    request.port = cli.link().portChoice();
    TerminalProgress progress(c.err, TerminalProgress::onTerminal());
    QObject::connect(&session, &UpgradeSession::progressChanged, &session,
                     [&progress](int percent) { progress.setPercent(percent); });
    QObject::connect(&session, &UpgradeSession::signReached, &session,
                     [&progress, &rows](int row) { progress.setSign(rows.value(row).serial); });
    // The blocks go as E2 (firmware) and E7 (animations).
    QObject::connect(&session, &UpgradeSession::frameSent, &session, [&progress](int command, const QByteArray&) {
        // Blocks carrying StuffedFrame::kUpgradeData are shown as firmware. Any other command is
        // shown as animations.
        progress.setStep(command == StuffedFrame::kUpgradeData ? QStringLiteral("firmware")
                                                               : QStringLiteral("animations"));
    });
    // Each sign's transmitter, before its blocks.
    session.setDiscovery([&cli](const QString& serial, SignLink&) { cli.discoverFor(serial); });
    const CancelSignals signals(session.cancelFlag());
    const UpgradeRun::Result result = session.run(cli.link(), request);
    progress.finish();
    for (const QString& warning : result.warnings)
        c.err << "crossctl: " << CommandLine::printable(warning) << '\n';
    if (!result.error.isEmpty())
        c.err << "crossctl: " << CommandLine::printable(result.error) << '\n';
    c.out << UpgradeRun::message(result.outcome).trimmed() << '\n';
    bool allOk = true;
    for (int i = 0; i < rows.size(); ++i) {
        const UpgradeRun::SignOutcome outcome = result.signs.value(i);
        c.out << signLine(rows.at(i), outcome) << '\n';
        // A sign counts as done only if it was upgraded, or was current and answered. A sign that
        // stayed silent makes the status SignFailed.
        allOk = allOk && (outcome == UpgradeRun::SignOutcome::Upgraded ||
                          (outcome == UpgradeRun::SignOutcome::Current && rows.at(i).answered));
    }
    // Restart only adds this notice. The exit status still follows the per-sign outcomes.
    if (result.outcome == UpgradeRun::Outcome::Restart)
        c.out << "the editor must be replaced: run the upgrade program with " << package.name() << '\n';
    if (result.outcome == UpgradeRun::Outcome::Cancelled)
        return signals.exitStatus(CommandLine::SignFailed);
    return allOk ? CommandLine::Ok : CommandLine::SignFailed;
}

} // namespace

void addUpgradeCommands(CommandLine& commandLine)
{
    commandLine.addCommand(
        {QStringLiteral("upgrade"), QStringLiteral("upgrade PACKAGE.cross SERIAL... [--waits MS,MS,MS]"),
         QStringLiteral("bring the signs' firmware, options and animations up to a package"), upgradeCommand});
}
