/*
 * Runs the demonstration sign inside the editor and makes it the sign the link talks to, and later
 * takes it away again. start() refuses when a real sign is registered. It then checks that the
 * settings file can be written, makes the folder, starts the in-process sign with its log, and
 * registers its serial. Last, it points the "system" section's commpath and the link's port choice
 * at the demonstration device path. If a later step fails, the earlier ones are undone. remove()
 * puts the user's path back and unregisters the serial, while stop() only halts the sign; each
 * emits changed() only when something changed.
 */
#include "DemoSign.h"

#include "DeviceList.h"
#include "InProcessSign.h"
#include "IniFile.h"
#include "Logging.h"
#include "PortChoice.h"
#include "SignLink.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kSystem = QStringLiteral("system");
const QString kCommpath = QStringLiteral("commpath");

DemoSign::Result failure(DemoSign::Error error, const QString& message)
{
    return {error, message};
}

} // namespace

const QString DemoSign::kLinkKey = QStringLiteral("DemoLink");
const QString DemoSign::kSavedPathKey = QStringLiteral("DemoSavedCommpath");

DemoSign::DemoSign(const Home& home, DeviceList& devices, SignLink& link, std::shared_ptr<InProcessSign> sign,
                   QObject* parent)
    : QObject(parent)
    , m_home(home)
    , m_files(home)
    , m_devices(devices)
    , m_link(link)
    , m_sign(std::move(sign))
{
}

// The in-process sign ends with this object, so it never outlives the editor.
DemoSign::~DemoSign()
{
    m_sign->stop();
}

bool DemoSign::isRunning() const
{
    return m_sign->isRunning();
}

bool DemoSign::isRegistered() const
{
    return m_devices.contains(DemoSignHome::serial());
}

bool DemoSign::realSignKnown() const
{
    const QStringList serials = m_devices.serials();
    return std::any_of(serials.cbegin(), serials.cend(), [](const QString& s) { return !DemoSignHome::isDemo(s); });
}

// DemoStopped means every known serial is the demonstration's and its sign is not running.
DemoSign::Notice DemoSign::notice() const
{
    const QStringList serials = m_devices.serials();
    if (serials.isEmpty())
        return Notice::NoSign;
    if (realSignKnown() || isRunning())
        return Notice::Hidden;
    return Notice::DemoStopped;
}

DemoSign::Result DemoSign::start()
{
    if (isRunning())
        return {};
    if (realSignKnown())
        return failure(Error::SignKnown, QStringLiteral("a sign is registered; the demonstration sign is only for "
                                                        "trying the editor without one"));
    // Checked before anything starts: a setting that cannot be kept is a setting that cannot be restored.
    QString error;
    if (!IniFile::isWritable(m_home.iniPath(), &error))
        return failure(Error::Setting, error);
    // Recorded so that undo removes the folder only when this call made it.
    const bool hadFolder = QFileInfo::exists(folder());
    if (!m_files.makeFolder(&error))
        return failure(Error::Setting, error);
    const auto undo = [this, hadFolder](const Result& result) {
        m_sign->stop();
        // A log of earlier runs stays.
        if (!hadFolder)
            m_files.removeFolder();
        return result;
    };
    if (!m_sign->start(logPath(), &error))
        return undo(failure(Error::Log, error));

    // A serial left from an earlier run stays registered if a later step fails; only one added
    // here is removed.
    const bool wasRegistered = isRegistered();
    if (!wasRegistered && !m_devices.add(DemoSignHome::serial(), &error))
        return undo(failure(Error::Setting, error));
    if (!keepPortAndUseSign(&error)) {
        if (!wasRegistered)
            m_devices.remove(DemoSignHome::serial());
        return undo(failure(Error::Setting, error));
    }
    qCDebug(lcShell) << "demonstration sign" << DemoSignHome::serial() << "runs at" << DemoSignHome::devicePath();
    Q_EMIT changed();
    return {};
}

// Writes the three keys in one update. For example, with commpath "COM3" and no DemoLink, the
// result is DemoSavedCommpath "COM3" and both commpath and DemoLink set to the demonstration path.
// When commpath already equals DemoLink, the saved path is carried over unchanged, so a second
// start does not save the demonstration path as the user's.
bool DemoSign::keepPortAndUseSign(QString* error)
{
    const QString path = DemoSignHome::devicePath();
    IniFile ini(m_home.iniPath());
    const bool kept = ini.update(
        kSystem, {kCommpath, kLinkKey, kSavedPathKey},
        [&path](const IniFile::KeyValues& current) {
            const std::optional<QString> commpath = current.value(kCommpath);
            const std::optional<QString> ownPath = current.value(kLinkKey);
            // Started again over its own path: the user's path was kept the first time.
            const bool restart = commpath && ownPath && *commpath == *ownPath;
            IniFile::KeyValues changes;
            changes.insert(kSavedPathKey, restart ? current.value(kSavedPathKey) : commpath);
            changes.insert(kCommpath, path);
            changes.insert(kLinkKey, path);
            return changes;
        },
        error);
    if (!kept)
        return false;
    PortChoice choice = m_link.portChoice();
    choice.devicePath = path;
    m_link.setPortChoice(choice);
    return true;
}

// Emits nothing when the sign is already stopped.
void DemoSign::stop()
{
    if (!m_sign->isRunning())
        return;
    m_sign->stop();
    Q_EMIT changed();
}

DemoSign::Result DemoSign::remove()
{
    stop();
    // Filled inside the update callback and read after the write, to bring the link's port choice
    // in line with the file.
    std::optional<QString> marker;
    std::optional<QString> restored;
    bool restoring = false;
    QString error;
    IniFile ini(m_home.iniPath());
    const bool written = ini.update(
        kSystem, {kCommpath, kLinkKey, kSavedPathKey},
        [&](const IniFile::KeyValues& current) {
            IniFile::KeyValues changes;
            marker = current.value(kLinkKey);
            // Neither key present means the demonstration never took the port, so nothing is
            // written.
            if (!marker && !current.value(kSavedPathKey))
                return changes;
            // A path the user chose while the sign was there stays.
            if (marker && current.value(kCommpath) == marker) {
                restoring = true;
                restored = current.value(kSavedPathKey);
                changes.insert(kCommpath, restored);
            }
            changes.insert(kLinkKey, std::nullopt);
            changes.insert(kSavedPathKey, std::nullopt);
            return changes;
        },
        &error);
    if (!written)
        return failure(Error::Setting, error);
    if (!m_devices.remove(DemoSignHome::serial(), &error))
        return failure(Error::Setting, error);

    PortChoice choice = m_link.portChoice();
    // The link's choice changes only if it still uses the demonstration's path; restoring implies
    // marker holds a value.
    if (restoring && choice.devicePath == *marker) {
        choice.devicePath = restored.value_or(QString());
        m_link.setPortChoice(choice);
    }
    // Unlike the undo in start(), this also drops the logs of earlier runs.
    m_files.removeFolder();
    Q_EMIT changed();
    return {};
}
