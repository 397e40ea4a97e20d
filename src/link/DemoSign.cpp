/*
 * Runs a child program that plays a sign on a pseudo-terminal link in a private folder. It
 * registers the child's serial in the device list and makes the link the port setting, keeping the
 * user's earlier path in the ini file for remove() to restore. start() checks its preconditions,
 * launches the child and blocks in waitUntilListening() for its ready line, then registers it and
 * rewrites the setting; any failure after launch stops the child and removes the folder. m_process
 * exists from launch on, m_listening turns true only after every step succeeded, and isRunning()
 * needs both.
 */
#include "DemoSign.h"

#include "DeviceList.h"
#include "IniFile.h"
#include "SerialNumber.h"
#include "SignLink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

Q_DECLARE_LOGGING_CATEGORY(lcLink)

namespace {

const QString kSystem = QStringLiteral("system");
const QString kCommpath = QStringLiteral("commpath");
const QString kFolder = QStringLiteral("Demo");
const QString kProgram = QStringLiteral("virtualsign");
// How long the sign is given to remove its link and end before it is killed.
constexpr int kStopWaitMs = 3000;
// Its first line is "ready PATH"; anything longer is not that.
constexpr qint64 kLongestLine = 4096;
// What is shown of the program's own message.
constexpr int kLongestMessage = 300;

DemoSign::Result failure(DemoSign::Error error, const QString& message)
{
    return {error, message};
}

// The program's message, as far as it is printable text.
QString messageOf(QProcess& process)
{
    // Keeps at most kLongestMessage bytes of what is buffered on stderr and turns every
    // non-printable character, newlines included, into a space, so the message stays one line
    // inside a sentence.
    QString text = QString::fromUtf8(process.readAllStandardError().left(kLongestMessage)).trimmed();
    for (QChar& c : text) {
        if (!c.isPrint())
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

const QString DemoSign::kLinkKey = QStringLiteral("DemoLink");
const QString DemoSign::kSavedPathKey = QStringLiteral("DemoSavedCommpath");

DemoSign::DemoSign(const Home& home, DeviceList& devices, SignLink& link, Options options, QObject* parent)
    : QObject(parent)
    , m_home(home)
    , m_devices(devices)
    , m_link(link)
    , m_options(std::move(options))
{
}

DemoSign::~DemoSign()
{
    stop();
}

bool DemoSign::available()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

QString DemoSign::serial()
{
    return QStringLiteral("XA099-9999");
}

bool DemoSign::isDemo(const QString& serial)
{
    // Trims and canonicalizes before comparing, so any spelling that SerialNumber::canonical maps
    // to the demonstration serial counts as it.
    return SerialNumber::canonical(serial.trimmed()) == DemoSign::serial();
}

QString DemoSign::folder() const
{
    return m_home.file(kFolder);
}

QString DemoSign::linkPath() const
{
    return QDir(folder()).filePath(QStringLiteral("sign"));
}

QString DemoSign::logPath() const
{
    return QDir(folder()).filePath(QStringLiteral("sign.log"));
}

QString DemoSign::programPath() const
{
    // An empty programDir falls back to the folder of the running executable; findExecutable
    // searches only that folder and gives an empty string when kProgram is not there.
    const QString dir = m_options.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.programDir;
    return QStandardPaths::findExecutable(kProgram, {dir});
}

bool DemoSign::isRunning() const
{
    // Between launch and the end of start() m_process is set but m_listening is false, so a child
    // that is still being checked does not count as running.
    return m_process && m_listening;
}

bool DemoSign::isRegistered() const
{
    return m_devices.contains(serial());
}

bool DemoSign::realSignKnown() const
{
    const QStringList serials = m_devices.serials();
    // Any registered serial other than the demonstration one is a real sign.
    return std::any_of(serials.cbegin(), serials.cend(), [](const QString& s) { return !isDemo(s); });
}

DemoSign::Notice DemoSign::notice() const
{
    const QStringList serials = m_devices.serials();
    // No entries gives NoSign; then a real sign or a running demo hides the notice; what is left
    // is a list holding only the demonstration serial, with its child not running.
    if (serials.isEmpty())
        return Notice::NoSign;
    if (realSignKnown() || isRunning())
        return Notice::Hidden;
    return Notice::DemoStopped;
}

DemoSign::Result DemoSign::start()
{
    if (!available())
        return failure(Error::NoPseudoTerminal,
                       QStringLiteral("The demonstration sign needs pseudo-terminals, which this system lacks."));
    if (isRunning())
        return {};
    if (realSignKnown())
        return failure(Error::SignKnown, QStringLiteral("A sign is registered: the demonstration sign is only for "
                                                        "trying the editor without one."));
    const QString program = programPath();
    if (program.isEmpty()) {
        const QString dir =
            m_options.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.programDir;
        return failure(Error::ProgramMissing,
                       QStringLiteral("The demonstration sign cannot start: the program %1 is missing in %2.")
                           .arg(kProgram, QDir::toNativeSeparators(dir)));
    }
    // Checked before anything starts: a setting that cannot be kept is a setting that cannot be restored.
    QString error;
    if (!IniFile::isWritable(m_home.iniPath(), &error))
        return failure(Error::Setting, QStringLiteral("The demonstration sign cannot start: %1").arg(error));
    // Private: the link leads to a terminal that answers as the user's sign.
    if (!QDir().mkpath(folder()) ||
        !QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return failure(Error::Setting,
                       QStringLiteral("The demonstration sign cannot start: cannot create the folder %1.")
                           .arg(QDir::toNativeSeparators(folder())));

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program);
    m_process->setArguments(
        {QStringLiteral("--link"), linkPath(), QStringLiteral("--sign"), serial(), QStringLiteral("--log"), logPath()});
    m_process->setWorkingDirectory(folder());
#ifdef Q_OS_LINUX
    // An editor that is killed takes its sign along; the sign removes its link.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    m_process->start();
    // Used for every failure after launch: stop() ends the child without emitting changed(), since
    // m_listening is still false, and removeFolder() clears what it left.
    const auto undo = [this](const Result& result) {
        stop();
        removeFolder();
        return result;
    };
    if (Result listening = waitUntilListening(); !listening)
        return undo(listening);

    // A demonstration entry left from an earlier run stays on failure; only an entry added here is
    // taken back.
    const bool wasRegistered = isRegistered();
    if (!wasRegistered && !m_devices.add(serial(), &error))
        return undo(failure(Error::Setting, error));
    // If the setting cannot be written, the entry added just before is removed again so the device
    // list is unchanged.
    if (!keepPortAndUseLink(&error)) {
        if (!wasRegistered)
            m_devices.remove(serial());
        return undo(failure(Error::Setting, error));
    }
    m_listening = true;

    QProcess* process = m_process.get();
    // Nobody reads its messages from now on; they must not pile up.
    connect(process, &QProcess::readyReadStandardError, this,
            [process] { qCDebug(lcLink) << "demonstration sign:" << process->readAllStandardError(); });
    connect(process, &QProcess::readyReadStandardOutput, this, [process] { process->readAllStandardOutput(); });
    // When the child ends by itself, m_process gives up the object, which is deleted later because
    // this slot runs inside its own signal; m_process is then null, so a later stop() does
    // nothing.
    connect(process, &QProcess::finished, this, [this] {
        qCWarning(lcLink) << "the demonstration sign ended";
        m_listening = false;
        m_process.release()->deleteLater();
        Q_EMIT changed();
    });
    qCDebug(lcLink) << "demonstration sign" << serial() << "listens on" << linkPath();
    Q_EMIT changed();
    return {};
}

// Both waits below share one deadline of readyWaitMs, so starting and the first line together get
// that time, not each.
DemoSign::Result DemoSign::waitUntilListening()
{
    // A short wait without events: the sign listens within milliseconds, and
    // nothing else may start it meanwhile.
    const QDeadlineTimer deadline(m_options.readyWaitMs);
    QProcess& process = *m_process;
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return failure(Error::NotStarted, QStringLiteral("The demonstration sign cannot start: %1: %2")
                                              .arg(QDir::toNativeSeparators(process.program()), process.errorString()));
    // Waits until a full line is buffered, the child ends, the deadline passes, or kLongestLine
    // bytes arrived without a newline.
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired() &&
           process.bytesAvailable() < kLongestLine)
        process.waitForReadyRead(int(deadline.remainingTime()));

    if (process.canReadLine()) {
        const QString line = QString::fromUtf8(process.readLine(kLongestLine)).trimmed();
        // The trimmed line must be exactly "ready " followed by linkPath(); anything else is
        // reported with its first 80 characters.
        if (line == QStringLiteral("ready ") + linkPath())
            return {};
        return failure(Error::NoAnswer,
                       QStringLiteral("The demonstration sign did not answer as expected: %1").arg(line.left(80)));
    }
    if (process.state() == QProcess::Running)
        return failure(
            Error::NoAnswer,
            QStringLiteral("The demonstration sign did not answer within %1 ms.").arg(m_options.readyWaitMs));
    process.waitForFinished(0);
    const QString message = messageOf(process);
    // A child that ended early is classified by its stderr: text naming a pseudo-terminal gives
    // NoPseudoTerminal, anything else NotStarted.
    if (message.contains(QStringLiteral("pseudo-terminal")))
        return failure(Error::NoPseudoTerminal,
                       QStringLiteral("The demonstration sign found no pseudo-terminal: %1").arg(message));
    return failure(Error::NotStarted, QStringLiteral("The demonstration sign did not start: %1").arg(message));
}

// Example: with commpath COM3 and no link key, one update saves COM3 and sets commpath and the
// link key to the link; started again while commpath equals the link key, the saved COM3 stays
// instead of the link being saved as the user's path.
bool DemoSign::keepPortAndUseLink(QString* error)
{
    const QString link = linkPath();
    IniFile ini(m_home.iniPath());
    const bool kept = ini.update(
        kSystem, {kCommpath, kLinkKey, kSavedPathKey},
        [&link](const IniFile::KeyValues& current) {
            const std::optional<QString> path = current.value(kCommpath);
            const std::optional<QString> ownLink = current.value(kLinkKey);
            // Started again over its own link: the user's path was kept the first time.
            const bool restart = path && ownLink && *path == *ownLink;
            IniFile::KeyValues changes;
            changes.insert(kSavedPathKey, restart ? current.value(kSavedPathKey) : path);
            changes.insert(kCommpath, link);
            changes.insert(kLinkKey, link);
            return changes;
        },
        error);
    if (!kept)
        return false;
    // Only after the file is written does the live port choice of the link follow it; its other
    // fields stay as they were.
    PortChoice choice = m_link.portChoice();
    choice.devicePath = link;
    m_link.setPortChoice(choice);
    return true;
}

void DemoSign::removeFolder()
{
    // Only what the sign leaves there: anything else keeps the folder.
    QFile::remove(logPath());
    QDir(m_home.dir()).rmdir(kFolder);
}

// Disconnects first so the finished handler of start() does not also run, releasing m_process and
// emitting changed(); then asks the child to end and kills it if it has not ended after
// kStopWaitMs.
void DemoSign::stop()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kStopWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopWaitMs);
        }
    }
    const bool wasListening = m_listening;
    m_process.reset();
    m_listening = false;
    // changed() only when a listening child was stopped, so the undo path of start() stays silent.
    if (wasListening)
        Q_EMIT changed();
}

// Stops the child, restores the ini file, removes the device entry, then fixes the live port
// choice and the folder; a failing step returns with the earlier steps already done.
DemoSign::Result DemoSign::remove()
{
    stop();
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
            if (!marker && !current.value(kSavedPathKey))
                return changes;
            // A path the user chose while the sign was there stays.
            if (marker && current.value(kCommpath) == marker) {
                // Example: commpath equals the link key and the saved path is COM3, so commpath
                // goes back to COM3; with no saved path commpath is written as absent.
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
    if (!m_devices.remove(serial(), &error))
        return failure(Error::Setting, error);

    PortChoice choice = m_link.portChoice();
    // *marker is read only when restoring, which is set only with marker present; the live choice
    // changes only if it still points at the link.
    if (restoring && choice.devicePath == *marker) {
        choice.devicePath = restored.value_or(QString());
        m_link.setPortChoice(choice);
    }
    removeFolder();
    Q_EMIT changed();
    return {};
}
