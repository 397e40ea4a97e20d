/*
 * Registers three commands on a CommandLine that read or change the device list kept in the home's
 * Regedit folder. add-sign and remove-sign share one function that takes exactly one serial and
 * reports any refusal from the list as a usage error; signs prints each known serial with its sign
 * class, as tab-separated text or as a JSON array of objects.
 */
#include "DeviceCommands.h"

#include "CommandLine.h"
#include "DeviceList.h"
#include "SignClass.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace {

using Context = CommandLine::Context;

DeviceList devicesOf(const Context& c)
{
    return DeviceList(QDir(c.home).filePath(QStringLiteral("Regedit")));
}

int change(Context& c, const QStringList& args, bool add)
{
    if (args.size() != 1) {
        c.err << "crossctl: usage: crossctl " << (add ? "add-sign" : "remove-sign") << " SERIAL\n";
        return CommandLine::UsageError;
    }
    DeviceList devices = devicesOf(c);
    QString error;
    // The serial goes to DeviceList as typed; whatever it refuses comes back in error and exits 2.
    const bool done = add ? devices.add(args.first(), &error) : devices.remove(args.first(), &error);
    if (!done) {
        c.err << "crossctl: " << CommandLine::printable(error) << '\n';
        return CommandLine::UsageError;
    }
    return CommandLine::Ok;
}

int list(Context& c, const QStringList& args)
{
    if (!args.isEmpty()) {
        c.err << "crossctl: usage: crossctl signs\n";
        return CommandLine::UsageError;
    }
    const QStringList serials = devicesOf(c).serials();
    if (c.json) {
        QJsonArray signs;
        // Each JSON entry is an object like {"serial": ..., "class": ...}, in the list's order.
        for (const QString& serial : serials)
            signs.append(
                QJsonObject{{QStringLiteral("serial"), serial}, {QStringLiteral("class"), SignClass::of(serial)}});
        CommandLine::printJson(c, signs);
        return CommandLine::Ok;
    }
    // The serial is escaped since it comes from a file.
    for (const QString& serial : serials)
        c.out << CommandLine::printable(serial) << "\tclass " << SignClass::of(serial) << '\n';
    return CommandLine::Ok;
}

} // namespace

void addDeviceCommands(CommandLine& commandLine)
{
    commandLine.addCommand({QStringLiteral("add-sign"), QStringLiteral("add-sign SERIAL"),
                            QStringLiteral("add a sign to the known signs"),
                            [](Context& c, const QStringList& args) { return change(c, args, true); }});
    commandLine.addCommand({QStringLiteral("remove-sign"), QStringLiteral("remove-sign SERIAL"),
                            QStringLiteral("remove a sign from the known signs"),
                            [](Context& c, const QStringList& args) { return change(c, args, false); }});
    // None of the three sets drawing, so they run without the GUI layer.
    commandLine.addCommand({QStringLiteral("signs"), QStringLiteral("signs"),
                            QStringLiteral("list the known signs: serial number and sign class"), list});
}
