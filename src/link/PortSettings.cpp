/*
 * Loads an installation's "system" settings into Values when constructed, and builds the sign
 * command frames each setting needs. Each store method first copies the user's choices into
 * m_values and then writes a chosen subset of keys through store(). store() asks the write check
 * first, so when writing is refused or fails, the values still hold in memory for the run. Static
 * helpers map port numbers to list items and pick which known sign to show.
 */
#include "PortSettings.h"

#include "CommandFrame.h"
#include "DeviceList.h"
#include "SignCommands.h"

#include <QFileInfo>

namespace {

const QString kSystem = QStringLiteral("system");
// The installer's code; an installation may set its own.
const QString kDefaultAccessCode = QStringLiteral("KESTRALM");

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Wraps the frame body for serial, command and payload tagged Ack; echo() below differs only in
// its Command tag.
PortSettings::Command ack(const QString& serial, quint8 command, const QByteArray& payload)
{
    return {PortSettings::Command::Ack, CommandFrame::body(serial, command, payload)};
}

PortSettings::Command echo(const QString& serial, quint8 command, const QByteArray& payload)
{
    return {PortSettings::Command::Echo, CommandFrame::body(serial, command, payload)};
}

// These are the keys storePort and storeTemperature write: commport comes from the port choice and
// the rest from the values, with booleans written as "1" or "0".
QList<QPair<QString, QString>> portEntries(const PortSettings::Values& v, const PortChoice& port)
{
    return {
        {QStringLiteral("commport"), QString::number(port.portNumber)},
        {QStringLiteral("Outline"), QString::number(v.outline)},
        {QStringLiteral("BBMode_SYNCHRONISE"), boolText(v.synchronise)},
        {QStringLiteral("BBMode_RANDOM"), boolText(v.random)},
        {QStringLiteral("regulateTem"), QString::number(v.temperature)},
        {QStringLiteral("HardSN"), v.hardSN},
    };
}

} // namespace

PortSettings::PortSettings(const Home& home, WriteCheck writeCheck)
    : m_home(home)
    , m_writeCheck(std::move(writeCheck))
{
    // Missing keys take these defaults: random on, summer time on, HardSN "FFFF-FFFF", and 0 or
    // off for the rest.
    const IniFile ini(m_home.iniPath());
    m_values.outline = ini.readInt(kSystem, QStringLiteral("Outline"), 0);
    m_values.hardStyle = ini.readInt(kSystem, QStringLiteral("HardStyle"), 0);
    m_values.hardSN = ini.readString(kSystem, QStringLiteral("HardSN"), QStringLiteral("FFFF-FFFF"));
    m_values.customAngle = ini.readInt(kSystem, QStringLiteral("CustomAngle"), 0);
    m_values.customAngleEnable = ini.readBool(kSystem, QStringLiteral("CustomAngleEnable"), false);
    m_values.synchronise = ini.readBool(kSystem, QStringLiteral("BBMode_SYNCHRONISE"), false);
    m_values.random = ini.readBool(kSystem, QStringLiteral("BBMode_RANDOM"), true);
    // Read back, so that a store of the other values keeps the sign's correction.
    m_values.temperature = ini.readInt(kSystem, QStringLiteral("regulateTem"), 0);
    m_values.summerTime = ini.readBool(kSystem, QStringLiteral("DST"), true);
    m_accessCode = ini.readString(kSystem, QStringLiteral("AccessCode"), kDefaultAccessCode);
}

PortSettings::Stored PortSettings::store(const QList<QPair<QString, QString>>& entries, const QString& devicePath,
                                         bool withDevicePath)
{
    const QString path = m_home.iniPath();
    // The user may have protected the file; the new values then last for this run only.
    QString error;
    if (!m_writeCheck(path, &error))
        return {Stored::Skipped, error};
    IniFile ini(path);
    QList<QPair<QString, QString>> all = entries;
    // The commpath key is written only with a non-empty path. An empty path removes the key
    // afterwards, so a cleared device path leaves no old commpath behind. If the write fails, the
    // removal is not attempted.
    if (withDevicePath && !devicePath.isEmpty())
        all.append({QStringLiteral("commpath"), devicePath});
    if (!ini.writeStrings(kSystem, all, &error))
        return {Stored::Failed, error};
    if (withDevicePath && devicePath.isEmpty() && !ini.removeKey(kSystem, QStringLiteral("commpath"), &error))
        return {Stored::Failed, error};
    return {};
}

// Only these five fields are taken. hardStyle, customAngle, customAngleEnable and summerTime keep
// their current values.
void PortSettings::takePortValues(const Values& chosen)
{
    m_values.outline = chosen.outline;
    m_values.synchronise = chosen.synchronise;
    m_values.random = chosen.random;
    m_values.temperature = chosen.temperature;
    m_values.hardSN = chosen.hardSN;
}

PortSettings::Stored PortSettings::storePortChoice(const PortChoice& port)
{
    // Writes only commport and commpath; the other port values are left as they are in the file.
    return store({{QStringLiteral("commport"), QString::number(port.portNumber)}}, port.devicePath, true);
}

PortSettings::Stored PortSettings::storePort(const Values& chosen, const PortChoice& port)
{
    takePortValues(chosen);
    return store(portEntries(m_values, port), port.devicePath, true);
}

PortSettings::Stored PortSettings::storeTemperature(const Values& chosen, const PortChoice& port)
{
    takePortValues(chosen);
    m_values.hardStyle = chosen.hardStyle;
    QList<QPair<QString, QString>> entries = portEntries(m_values, port);
    // Adds HardStyle to the port entries; of the store methods with a port choice, only this one
    // writes it.
    entries.append({QStringLiteral("HardStyle"), QString::number(m_values.hardStyle)});
    return store(entries, port.devicePath, true);
}

PortSettings::Stored PortSettings::storeStyle(int style, const QString& hardSN)
{
    m_values.hardStyle = style;
    m_values.hardSN = hardSN;
    // No device path is passed here, so commpath is neither written nor removed.
    return store({{QStringLiteral("HardStyle"), QString::number(style)}, {QStringLiteral("HardSN"), hardSN}});
}

PortSettings::Stored PortSettings::storeRotation(int choice)
{
    m_values.customAngle = choice;
    return store({{QStringLiteral("CustomAngle"), QString::number(choice)}});
}

PortSettings::Stored PortSettings::storeSummerTime(const Values& chosen, bool on)
{
    // outline and temperature change in memory only: just HardSN and DST reach the file.
    m_values.outline = chosen.outline;
    m_values.temperature = chosen.temperature;
    m_values.hardSN = chosen.hardSN;
    m_values.summerTime = on;
    return store({{QStringLiteral("HardSN"), chosen.hardSN}, {QStringLiteral("DST"), boolText(on)}});
}

QList<PortSettings::Command> PortSettings::portCommands(const QString& serial, const Values& values)
{
    using namespace SignCommands;
    // Two frames for one change: the outline command is tagged Ack and the synchronise/random
    // command is tagged Echo.
    return {ack(serial, Outline, outlinePayload(values.outline)),
            echo(serial, SynchroniseRandom, synchroniseRandomPayload(values.synchronise, values.random))};
}

QList<PortSettings::Command> PortSettings::temperatureCommands(const QString& serial, int temperature)
{
    using namespace SignCommands;
    return {ack(serial, TemperatureCorrection, temperaturePayload(temperature))};
}

QList<PortSettings::Command> PortSettings::styleCommands(const QString& serial, int style)
{
    using namespace SignCommands;
    return {echo(serial, DriverStyle, driverStylePayload(style))};
}

QList<PortSettings::Command> PortSettings::rotationCommands(const QString& serial, int choice)
{
    using namespace SignCommands;
    return {echo(serial, Rotation, singleValue(rotationAngleCode(choice)))};
}

PortChoice PortSettings::choosePort(PortChoice current, int portItem, const QString& devicePath)
{
    // A negative item keeps the current number, and item 0 gives port 1. The path is trimmed, so a
    // field of spaces clears the device path.
    if (portItem >= 0)
        current.portNumber = portItem + 1;
    current.devicePath = devicePath.trimmed();
    return current;
}

int PortSettings::portItem(int portNumber)
{
    // Only ports 1 to 6 have list items: port 7 gives -1, as does 0.
    return portNumber >= 1 && portNumber <= 6 ? portNumber - 1 : -1;
}

bool PortSettings::hasSign(const QString& serial)
{
    return !serial.trimmed().isEmpty();
}

bool PortSettings::bbOptionsOffered(int outline)
{
    return outline == 1;
}

int PortSettings::signIndex(const QStringList& serials, const QString& hardSN)
{
    // An exact match wins. Otherwise a single known sign is taken: serials ["A","B"] with hardSN
    // "FFFF-FFFF" give -1, while ["A"] gives 0.
    if (const int index = int(serials.indexOf(hardSN)); index >= 0)
        return index;
    return serials.size() == 1 ? 0 : -1;
}

QStringList PortSettings::knownSigns() const
{
    return DeviceList(m_home.file(QStringLiteral("Regedit"))).serials();
}

bool PortSettings::summerTimeOffered() const
{
    // The option is offered only while a regular file "dst.flag" exists in the home.
    return QFileInfo(m_home.file(QStringLiteral("dst.flag"))).isFile();
}

bool PortSettings::accessCodeMatches(const QString& typed) const
{
    // An empty code would open the rotation to an empty field.
    return !m_accessCode.isEmpty() && typed == m_accessCode;
}

QString PortSettings::rotationPicture(int choice) const
{
    // The picture's name is the choice number under a fixed folder: choice 3 gives
    // "FAQ/Help/Fr/3.png" in the home.
    return m_home.file(QStringLiteral("FAQ/Help/Fr/%1.png").arg(choice));
}

PortSettings::StyleToggle PortSettings::toggleStyle(bool styleShown) const
{
    StyleToggle toggle;
    toggle.style = !styleShown;
    // The code panel shows only with the style when custom angles are enabled. The rotation is
    // always hidden by a toggle.
    toggle.codePanel = m_values.customAngleEnable && toggle.style;
    toggle.rotation = false;
    return toggle;
}
