/*
 * Registers the crossctl commands that exchange frames with a sign over the link: the firmware
 * version query, the outline options, the three single settings (temperature correction, driver
 * style, rotation) and summer time. Each command handler checks its arguments, turns the serial
 * argument into its stored form and opens a CliLink. It then sends its frames and prints every
 * failed exchange on c.err. The setting commands write the new values to the PortSettings file
 * under the home only after the sign has accepted every frame. A failed store then turns an Ok run
 * into UsageError.
 */
#include "LinkCommands.h"

#include "CliLink.h"
#include "CommandFrame.h"
#include "CommandLine.h"
#include "CommandSequence.h"
#include "Home.h"
#include "LinkResult.h"
#include "PortSettings.h"
#include "SerialNumber.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "StuffedFrame.h"
#include "SummerTimeStep.h"
#include "UpgradeVersion.h"

#include <QDateTime>
#include <QJsonObject>
#include <functional>

namespace {

using Context = CommandLine::Context;

// The one serial of a command in its stored form; empty, with a message, when it is none.
QString serialOf(Context& c, const QString& argument)
{
    // takeSerials gets a one-element list, so a true result leaves exactly the serial to return. A
    // false result gives an empty string, which every caller treats as a usage error.
    QStringList serials;
    return CommandLine::takeSerials(c, {argument}, &serials) ? serials.first() : QString();
}

// A whole number within [low, high] from one of the allowed texts.
bool parseValue(Context& c, const QString& what, const QString& text, int low, int high, int* value)
{
    // On any rejection *value is left as it was. For example, "2" with a range of 0 to 1 fails,
    // and "abc" fails toInt.
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high) {
        c.err << "crossctl: " << what << " must be a whole number from " << low << " to " << high << ", not \"" << text
              << "\"\n";
        return false;
    }
    *value = number;
    return true;
}

// Reports one exchange; true when it succeeded.
bool report(Context& c, const QString& serial, const QString& step, const LinkResult& result)
{
    // A LinkResult tests true on success, so only failures are printed. The step text names the
    // exchange in the message.
    if (result)
        return true;
    c.err << "crossctl: " << serial << ": " << step << " failed: " << result.message() << '\n';
    return false;
}

// Turns the combined outcome of one or more exchanges into the exit status. Usage problems are
// reported before any exchange and never reach here.
int status(bool allOk)
{
    return allOk ? CommandLine::Ok : CommandLine::SignFailed;
}

int versionCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    // This is called before the count check, so whatever it does to args is what the size test
    // sees.
    CommandLine::demoSerialFirst(c, &args, 1);
    if (args.size() != 1) {
        c.err << "crossctl: usage: crossctl version SERIAL\n";
        return CommandLine::UsageError;
    }
    const QString serial = serialOf(c, args.first());
    if (serial.isEmpty())
        return CommandLine::UsageError;
    // discoverFor runs before the frame is sent, so the exchange goes out on the link chosen for
    // this serial.
    CliLink cli(c);
    cli.discoverFor(serial);
    double version = 0;
    const QByteArray frame =
        StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, serial.toLatin1(), StuffedFrame::kVersion);
    // The reply is expected to carry kVersion and fills version. If the exchange fails, the
    // command returns SignFailed before version is used.
    const LinkResult result = cli.link().ExchangeStuffedFrame(frame, StuffedFrame::kVersion, &version);
    if (!report(c, serial, QStringLiteral("version query (E4)"), result))
        return CommandLine::SignFailed;
    // The number, the label the upgrade shows and the value it compares.
    const QString label = UpgradeVersion::label(version, serial);
    // An empty label or an absent comparable becomes JSON null here, and "-" in the text output.
    const std::optional<double> comparable = UpgradeVersion::comparable(label);
    if (c.json) {
        CommandLine::printJson(
            c, QJsonObject{{QStringLiteral("serial"), serial},
                           {QStringLiteral("version"), StuffedFrame::VersionText(version)},
                           {QStringLiteral("label"), label.isEmpty() ? QJsonValue() : label},
                           {QStringLiteral("comparable"), comparable ? QJsonValue(*comparable) : QJsonValue()}});
        return CommandLine::Ok;
    }
    // Prints one line: version text, label, comparable value. The comparable value uses 15
    // significant digits, so a value like 1.05 prints without a run of trailing digits.
    c.out << StuffedFrame::VersionText(version) << ' ' << (label.isEmpty() ? QStringLiteral("-") : label) << ' '
          << (comparable ? QString::number(*comparable, 'g', 15) : QStringLiteral("-")) << '\n';
    return CommandLine::Ok;
}

// Takes "--name value" out of args as a whole number within [low, high].
bool takeOption(Context& c, QStringList& args, const QString& name, int low, int high, int* value)
{
    // takeValue failing means the option was malformed. A null text means the option was absent,
    // so *value keeps the default the caller set from the stored settings.
    QString text;
    if (!CommandLine::takeValue(c, args, name, &text))
        return false;
    // An option given with an empty but non-null value still goes to parseValue. There it fails
    // toInt and is rejected.
    return text.isNull() || parseValue(c, name, text, low, high, value);
}

// The name of a step in messages: what it sets and its command byte.
QString stepName(const QByteArray& body)
{
    // The command byte sits at offset 12 of a frame body. A body of 12 bytes or fewer names byte
    // 0. The byte is printed as two upper-case hex digits, so 10 shows as 0A.
    const quint8 command = body.size() > 12 ? quint8(body.at(12)) : 0;
    const char* name = "command";
    switch (command) {
    case SignCommands::Outline:
        name = "outline";
        break;
    case SignCommands::SynchroniseRandom:
        name = "synchronise and random";
        break;
    case SignCommands::TemperatureCorrection:
        name = "temperature correction";
        break;
    case SignCommands::DriverStyle:
        name = "driver style";
        break;
    case SignCommands::Rotation:
        name = "rotation";
        break;
    default:
        break;
    }
    return QStringLiteral("%1 (%2)").arg(QLatin1String(name),
                                         QStringLiteral("%1").arg(command, 2, 16, QLatin1Char('0')).toUpper());
}

// Sends a window's frames as the window does, naming every frame that failed.
int sendCommands(Context& c, CliLink& cli, const QString& serial, const QList<PortSettings::Command>& commands)
{
    // allOk starts true and can only turn false, once any callback reports a failure.
    bool allOk = true;
    int sent = 0;
    const LinkResult last = CommandSequence::send(
        cli.link(), commands, [&](const PortSettings::Command& command, const LinkResult& result) {
            ++sent;
            // report runs before the && so every failed frame is printed, not just the first one.
            allOk = report(c, serial, stepName(command.body), result) && allOk;
        });
    // Refused before the first frame: the port was not to be had.
    if (sent == 0 && !report(c, serial, QStringLiteral("port"), last))
        return CommandLine::SignFailed;
    return status(allOk);
}

// What the port settings window would store. A protected file keeps its
// values, as in the window, and the command goes on with the new ones; unlike
// the window it says so, since nobody sees the file change or not.
bool stored(Context& c, const PortSettings::Stored& result)
{
    // Written and Skipped both let the command succeed; only Failed returns false. The callers
    // then turn that false into UsageError even though the sign already took the values.
    switch (result.status) {
    case PortSettings::Stored::Written:
        return true;
    case PortSettings::Stored::Skipped:
        c.err << "crossctl: nothing was stored: " << result.error << '\n';
        return true;
    case PortSettings::Stored::Failed:
        break;
    }
    c.err << "crossctl: " << result.error << '\n';
    return false;
}

int outlineCommand(Context& c, const QStringList& arguments)
{
    // The --sync and --random defaults come from the stored settings, so an omitted option keeps
    // what the file holds.
    QStringList args = arguments;
    PortSettings settings{Home(c.home)};
    PortSettings::Values values = settings.values();
    int synchronise = values.synchronise ? 1 : 0;
    int random = values.random ? 1 : 0;
    // The options are taken out first, so the remaining args hold only SERIAL and the outline
    // value for the demo-serial step and the count check.
    if (!takeOption(c, args, QStringLiteral("--sync"), 0, 1, &synchronise) ||
        !takeOption(c, args, QStringLiteral("--random"), 0, 1, &random))
        return CommandLine::UsageError;
    CommandLine::demoSerialFirst(c, &args, 2);
    if (args.size() != 2) {
        c.err << "crossctl: usage: crossctl outline SERIAL 0|1 [--sync 0|1] [--random 0|1]\n";
        return CommandLine::UsageError;
    }
    // The serial is stored in hardSN because the frames and the stored record both take it from
    // the values.
    values.hardSN = serialOf(c, args.at(0));
    if (values.hardSN.isEmpty() || !parseValue(c, QStringLiteral("the outline"), args.at(1), 0, 1, &values.outline))
        return CommandLine::UsageError;
    values.synchronise = synchronise == 1;
    values.random = random == 1;
    CliLink cli(c);
    // Kept only once the sign has it.
    const int sent = sendCommands(c, cli, values.hardSN, PortSettings::portCommands(values.hardSN, values));
    // The port is stored only when sendCommands returned Ok. A failed store then makes the whole
    // command a UsageError.
    if (sent == CommandLine::Ok && !stored(c, settings.storePort(values, cli.storedPortChoice())))
        return CommandLine::UsageError;
    return sent;
}

enum class Setting { Temperature, DriverStyle, Rotation };

// One value of the port settings window: temperature, driver style, rotation.
int singleSettingCommand(Context& c, const QStringList& arguments, Setting setting, const char* usage,
                         const QString& what, int low, int high)
{
    // value keeps 0 only until parseValue succeeds; every path that uses it has passed that check.
    QStringList args = arguments;
    CommandLine::demoSerialFirst(c, &args, 2);
    int value = 0;
    if (args.size() != 2) {
        c.err << "crossctl: usage: crossctl " << usage << '\n';
        return CommandLine::UsageError;
    }
    const QString serial = serialOf(c, args.at(0));
    if (serial.isEmpty() || !parseValue(c, what, args.at(1), low, high, &value))
        return CommandLine::UsageError;
    PortSettings settings{Home(c.home)};
    // Loaded from the file so the temperature store writes the other stored values back unchanged.
    PortSettings::Values values = settings.values();
    values.hardSN = serial;
    CliLink cli(c);
    QList<PortSettings::Command> commands;
    // The store lambdas capture settings, values, cli and value by reference. They are called only
    // within this function, while those locals still exist.
    std::function<PortSettings::Stored()> store;
    switch (setting) {
    // Only the temperature case updates values and stores the whole record with the port choice.
    // Driver style stores the value with the serial, and rotation stores the value alone.
    case Setting::Temperature:
        values.temperature = value;
        store = [&] { return settings.storeTemperature(values, cli.storedPortChoice()); };
        commands = PortSettings::temperatureCommands(serial, value);
        break;
    case Setting::DriverStyle:
        store = [&] { return settings.storeStyle(value, serial); };
        commands = PortSettings::styleCommands(serial, value);
        break;
    case Setting::Rotation:
        store = [&] { return settings.storeRotation(value); };
        commands = PortSettings::rotationCommands(serial, value);
        break;
    }
    // Kept only once the sign has it.
    const int sent = sendCommands(c, cli, serial, commands);
    if (sent == CommandLine::Ok && !stored(c, store()))
        return CommandLine::UsageError;
    return sent;
}

int summerTimeCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    CommandLine::demoSerialFirst(c, &args, 2);
    // Only the exact lower-case words "on" and "off" are accepted; "ON" gives the usage message.
    if (args.size() != 2 || (args.at(1) != QLatin1String("on") && args.at(1) != QLatin1String("off"))) {
        c.err << "crossctl: usage: crossctl summer-time SERIAL on|off\n";
        return CommandLine::UsageError;
    }
    const QString serial = serialOf(c, args.at(0));
    if (serial.isEmpty())
        return CommandLine::UsageError;
    PortSettings settings{Home(c.home)};
    PortSettings::Values values = settings.values();
    values.hardSN = serial;
    const bool on = args.at(1) == QLatin1String("on");
    CliLink cli(c);
    // The sign is looked up before SummerTimeStep::run, so its exchanges use the link found for
    // this serial.
    cli.discoverFor(serial);
    const LinkResult result = SummerTimeStep::run(cli.link(), serial, on);
    // SummerTimeStep gives a single result for its whole sequence, so one message covers all three
    // steps named in the label.
    const int sent = status(report(c, serial, QStringLiteral("summer time (A9, A2, A8)"), result));
    // Kept only once the sign has it.
    if (sent == CommandLine::Ok && !stored(c, settings.storeSummerTime(values, on)))
        return CommandLine::UsageError;
    return sent;
}

} // namespace

// Each addCommand entry gives a name, a usage line, a one-line summary and a handler taking the
// context and the remaining arguments.
void addLinkCommands(CommandLine& commandLine)
{
    using namespace SignCommands;
    commandLine.addCommand({QStringLiteral("version"), QStringLiteral("version SERIAL"),
                            QStringLiteral("print the version of the sign's firmware"), versionCommand});
    commandLine.addCommand({QStringLiteral("outline"), QStringLiteral("outline SERIAL 0|1 [--sync 0|1] [--random 0|1]"),
                            QStringLiteral("option BB1 (0) or BB2 (1), then its synchronise and random options"),
                            outlineCommand});

    // One row per single-value command: the setting to change, its command name, its usage text,
    // the words used in range errors, its inclusive range and its summary.
    struct Single
    {
        Setting setting;
        const char* name;
        const char* usage;
        const char* what;
        int low;
        int high;
        const char* summary;
    };
    // The temperature range comes from SignCommands. Driver style takes 0 or 1, and rotation takes
    // 0, 1 or 2.
    const Single singles[] = {
        {Setting::Temperature, "temperature", "temperature SERIAL N", "the correction", kTemperatureMin,
         kTemperatureMax, "correct the sign's thermometer by N degrees (-10 to 10)"},
        {Setting::DriverStyle, "driver-style", "driver-style SERIAL 0|1", "the driver style", 0, 1,
         "the LED driver: DM13 (0) or 595 (1)"},
        {Setting::Rotation, "rotation", "rotation SERIAL 0|1|2", "the rotation", 0, 2,
         "turn the display: choice 0, 1 or 2"},
    };
    // Each handler captures its row by value, so it stays valid after this local table is gone.
    // The char pointers point at string literals.
    for (const Single& single : singles) {
        commandLine.addCommand({QLatin1String(single.name), QLatin1String(single.usage), QLatin1String(single.summary),
                                [single](Context& c, const QStringList& args) {
                                    return singleSettingCommand(c, args, single.setting, single.usage,
                                                                QLatin1String(single.what), single.low, single.high);
                                }});
    }
    commandLine.addCommand({QStringLiteral("summer-time"), QStringLiteral("summer-time SERIAL on|off"),
                            QStringLiteral("switch the sign's summer time on or off"), summerTimeCommand});
}
