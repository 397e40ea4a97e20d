#include "LinkCommands.h"

#include "CliLink.h"
#include "CommandFrame.h"
#include "CommandLine.h"
#include "LinkResult.h"
#include "SerialNumber.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "StuffedFrame.h"

#include <QDateTime>

namespace {

using Context = CommandLine::Context;

bool checkSerials(Context& c, const QStringList& serials)
{
    if (serials.isEmpty()) {
        c.err << "crossctl: give at least one sign serial number\n";
        return false;
    }
    for (const QString& serial : serials) {
        if (!SerialNumber::isValid(serial)) {
            c.err << "crossctl: " << SerialNumber::invalidMessage(serial) << '\n';
            return false;
        }
    }
    return true;
}

// A whole number within [low, high] from one of the allowed texts.
bool parseValue(Context& c, const QString& what, const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high) {
        c.err << "crossctl: " << what << " must be a whole number from " << low << " to " << high << ", not \""
              << text << "\"\n";
        return false;
    }
    *value = number;
    return true;
}

// Reports one exchange; true when it succeeded.
bool report(Context& c, const QString& serial, const QString& step, const LinkResult& result)
{
    if (result)
        return true;
    c.err << "crossctl: " << serial << ": " << step << " failed: " << result.message() << '\n';
    return false;
}

int status(bool allOk)
{
    return allOk ? CommandLine::Ok : CommandLine::SignFailed;
}

int versionCommand(Context& c, const QStringList& args)
{
    if (args.size() != 1 || !checkSerials(c, args)) {
        if (args.size() != 1)
            c.err << "crossctl: usage: crossctl version SERIAL\n";
        return CommandLine::UsageError;
    }
    const QString serial = args.first();
    CliLink cli(c);
    cli.discoverFor(serial);
    double version = 0;
    const QByteArray frame =
        StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, serial.toLatin1(), StuffedFrame::kVersion);
    const LinkResult result = cli.link().ExchangeStuffedFrame(frame, StuffedFrame::kVersion, &version);
    if (!report(c, serial, QStringLiteral("version query (E4)"), result))
        return CommandLine::SignFailed;
    c.out << StuffedFrame::VersionText(version) << '\n';
    return CommandLine::Ok;
}

int setClockCommand(Context& c, const QStringList& args)
{
    if (!checkSerials(c, args))
        return CommandLine::UsageError;
    CliLink cli(c);
    bool allOk = true;
    for (const QString& serial : args) {
        cli.discoverFor(serial);
        const QByteArray body = CommandFrame::body(serial, SignCommands::SetClock,
                                                   SignCommands::clockPayload(QDateTime::currentDateTime()));
        allOk &= report(c, serial, QStringLiteral("clock (DA)"), cli.link().SendFrameAwaitEcho(body));
    }
    return status(allOk);
}

// Takes "--name value" options out of args.
bool takeOption(Context& c, QStringList& args, const QString& name, int low, int high, int* value)
{
    const int at = int(args.indexOf(name));
    if (at < 0)
        return true;
    if (at + 1 >= args.size()) {
        c.err << "crossctl: " << name << " needs a value\n";
        return false;
    }
    const QString text = args.at(at + 1);
    args.remove(at, 2);
    return parseValue(c, name, text, low, high, value);
}

int outlineCommand(Context& c, const QStringList& arguments)
{
    QStringList args = arguments;
    int synchronise = 0;
    int random = 1;
    if (!takeOption(c, args, QStringLiteral("--sync"), 0, 1, &synchronise)
        || !takeOption(c, args, QStringLiteral("--random"), 0, 1, &random))
        return CommandLine::UsageError;
    int outline = 0;
    if (args.size() != 2) {
        c.err << "crossctl: usage: crossctl outline SERIAL 0|1 [--sync 0|1] [--random 0|1]\n";
        return CommandLine::UsageError;
    }
    if (!checkSerials(c, {args.at(0)}) || !parseValue(c, QStringLiteral("the outline"), args.at(1), 0, 1, &outline))
        return CommandLine::UsageError;
    const QString serial = args.at(0);
    CliLink cli(c);
    SignLink& link = cli.link();
    if (!report(c, serial, QStringLiteral("outline (E0)"),
                link.SendFrameAwaitAck(
                    CommandFrame::body(serial, SignCommands::Outline, SignCommands::outlinePayload(outline)))))
        return CommandLine::SignFailed;
    const QByteArray body = CommandFrame::body(serial, SignCommands::SynchroniseRandom,
                                               SignCommands::synchroniseRandomPayload(synchronise, random));
    return status(report(c, serial, QStringLiteral("synchronise and random (AD)"), link.SendFrameAwaitEcho(body)));
}

// One command, one value: temperature, driver style, rotation.
struct SingleSetting
{
    const char* name;
    const char* usage;
    const char* what;
    int low;
    int high;
    bool echo;
    std::function<QByteArray(const QString& serial, int value)> body;
};

int singleSettingCommand(const SingleSetting& setting, Context& c, const QStringList& args)
{
    int value = 0;
    if (args.size() != 2) {
        c.err << "crossctl: usage: crossctl " << setting.usage << '\n';
        return CommandLine::UsageError;
    }
    if (!checkSerials(c, {args.at(0)})
        || !parseValue(c, QLatin1String(setting.what), args.at(1), setting.low, setting.high, &value))
        return CommandLine::UsageError;
    CliLink cli(c);
    const QByteArray body = setting.body(args.at(0), value);
    const LinkResult result = setting.echo ? cli.link().SendFrameAwaitEcho(body) : cli.link().SendFrameAwaitAck(body);
    return status(report(c, args.at(0), QLatin1String(setting.name), result));
}

int summerTimeCommand(Context& c, const QStringList& args)
{
    if (args.size() != 2 || (args.at(1) != QLatin1String("on") && args.at(1) != QLatin1String("off"))) {
        c.err << "crossctl: usage: crossctl summer-time SERIAL on|off\n";
        return CommandLine::UsageError;
    }
    if (!checkSerials(c, {args.at(0)}))
        return CommandLine::UsageError;
    CliLink cli(c);
    cli.discoverFor(args.at(0));
    const LinkResult result = cli.link().SummerTime(args.at(0), args.at(1) == QLatin1String("on"));
    return status(report(c, args.at(0), QStringLiteral("summer time (A9, A2, A8)"), result));
}

} // namespace

void addLinkCommands(CommandLine& commandLine)
{
    using namespace SignCommands;
    commandLine.addCommand({QStringLiteral("version"), QStringLiteral("version SERIAL"),
                            QStringLiteral("print the version of the sign's firmware"), versionCommand});
    commandLine.addCommand({QStringLiteral("set-clock"), QStringLiteral("set-clock SERIAL..."),
                            QStringLiteral("set the signs' clock to this computer's time"), setClockCommand});
    commandLine.addCommand({QStringLiteral("outline"), QStringLiteral("outline SERIAL 0|1 [--sync 0|1] [--random 0|1]"),
                            QStringLiteral("option BB1 (0) or BB2 (1), then its synchronise and random options"),
                            outlineCommand});

    const QList<SingleSetting> settings = {
        {"temperature correction (E1)", "temperature SERIAL N", "the correction", kTemperatureMin, kTemperatureMax,
         false,
         [](const QString& serial, int value) {
             return CommandFrame::body(serial, TemperatureCorrection, temperaturePayload(value));
         }},
        {"driver style (A3)", "driver-style SERIAL 0|1", "the driver style", 0, 1, true,
         [](const QString& serial, int value) {
             return CommandFrame::body(serial, DriverStyle, driverStylePayload(value));
         }},
        {"rotation (AB)", "rotation SERIAL 0|1|2", "the rotation", 0, 2, true,
         [](const QString& serial, int value) {
             return CommandFrame::body(serial, Rotation, singleValue(rotationAngleCode(value)));
         }},
    };
    const char* names[] = {"temperature", "driver-style", "rotation"};
    const char* summaries[] = {"correct the sign's thermometer by N degrees (-10 to 10)",
                               "the LED driver: DM13 (0) or 595 (1)",
                               "turn the display: choice 0, 1 or 2"};
    for (int i = 0; i < settings.size(); ++i) {
        const SingleSetting setting = settings.at(i);
        commandLine.addCommand({QLatin1String(names[i]), QLatin1String(setting.usage), QLatin1String(summaries[i]),
                                [setting](Context& c, const QStringList& args) {
                                    return singleSettingCommand(setting, c, args);
                                }});
    }
    commandLine.addCommand({QStringLiteral("summer-time"), QStringLiteral("summer-time SERIAL on|off"),
                            QStringLiteral("switch the sign's summer time on or off"), summerTimeCommand});
}
