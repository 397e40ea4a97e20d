#include "PortLock.h"

#include "AtomicFile.h"

#include "LinkClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <sddl.h>
#endif

namespace {

// How often a waiting exchange looks at the lock again.
constexpr int kRetryMs = 50;

} // namespace

QString PortLock::Holder::describe() const
{
    const QString what = command.isEmpty() ? program : command;
    return what.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("process %1, %2").arg(pid).arg(what);
}

PortLock::PortLock(const QString& devicePath, const QString& folder)
    : m_devicePath(devicePath)
    , m_port(portOf(devicePath))
    , m_folder(folder)
{
}

PortLock::~PortLock()
{
    release();
}

QString PortLock::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("pharmacross"));
#ifdef Q_OS_UNIX
    // The temporary folder is shared: one folder per user keeps the users' locks apart.
    return QDir::temp().filePath(QStringLiteral("pharmacross-%1").arg(::getuid()));
#else
    return QDir::temp().filePath(QStringLiteral("pharmacross"));
#endif
}

QString PortLock::defaultCommand()
{
    if (!QCoreApplication::instance())
        return QString();
    QStringList words = QCoreApplication::arguments();
    if (words.isEmpty())
        return QCoreApplication::applicationName();
    words.first() = QFileInfo(words.first()).fileName();
    return words.join(QLatin1Char(' '));
}

QString PortLock::portOf(const QString& devicePath, PortSystem system)
{
    // A sign inside a program is that program's alone: another program's
    // sign of the same name is another sign, and the name is no file to
    // resolve against the working folder.
    if (PortChoice::isInProcessPath(devicePath))
        return QStringLiteral("%1@%2").arg(devicePath).arg(QCoreApplication::applicationPid());
    if (system == PortSystem::Windows) {
        const QString com = PortChoice::comName(devicePath);
        return com.isEmpty() ? devicePath.toUpper() : com;
    }
    const QFileInfo info(devicePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

namespace {

// Percent-encoded, so that no two ports share a name and no backslash splits a global name.
QString encodedPort(const QString& port)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(port));
}

} // namespace

QString PortLock::lockFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("port-%1.lock").arg(encodedPort(m_port)));
}

QString PortLock::globalName(const QString& port)
{
    return QStringLiteral("Global\\PharmaCross-port-") + encodedPort(port);
}

QString PortLock::notePath() const
{
    return lockFilePath() + QStringLiteral(".holder");
}

bool PortLock::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

PortLock::Outcome PortLock::acquire(const QString& command, LinkClock* clock, int waitMs, QString* error,
                                    const std::atomic_bool* stop)
{
    if (isHeld())
        return Outcome::Taken;
    const bool created = !QFileInfo::exists(m_folder);
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("the lock folder %1 cannot be made").arg(m_folder);
        return Outcome::NoLockFolder;
    }
    if (created)
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // A send may last minutes: only a holder that has died loses the lock.
    m_lock->setStaleLockTime(0);
    const qint64 start = clock ? clock->now() : 0;
    for (;;) {
        const Try attempt = tryOnce();
        if (attempt == Try::Taken) {
            writeNote(command);
            return Outcome::Taken;
        }
        if (attempt == Try::Broken) {
            if (error)
                *error = QStringLiteral("the lock file %1 cannot be made").arg(lockFilePath());
            m_lock.reset();
            releaseGlobal();
            return Outcome::NoLockFolder;
        }
        const qint64 waited = clock ? clock->now() - start : waitMs;
        if (waited >= waitMs || (stop && stop->load()))
            break;
        clock->processEvents(int(qMin<qint64>(kRetryMs, waitMs - waited)));
    }
    if (error)
        *error = refusal();
    m_lock.reset();
    releaseGlobal();
    return Outcome::HeldElsewhere;
}

PortLock::Try PortLock::tryOnce()
{
    if (!takeGlobal())
        return Try::Held;
    if (m_lock->tryLock(0))
        return Try::Taken;
    releaseGlobal();
    return m_lock->error() == QLockFile::LockFailedError ? Try::Held : Try::Broken;
}

bool PortLock::takeGlobal()
{
#ifdef Q_OS_WIN
    // A semaphore of one, not a mutex: a mutex belongs to the thread that
    // took it, and a send lets go of the port on another thread. Only the
    // holder keeps a handle, so the semaphore goes with a holder that dies.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Every account may open it: the next holder may be another user.
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, FALSE};
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;GA;;;WD)", SDDL_REVISION_1, &descriptor,
                                                               nullptr))
        attributes.lpSecurityDescriptor = descriptor;
    const std::wstring name = globalName(m_port).toStdWString();
    HANDLE semaphore = ::CreateSemaphoreW(&attributes, 1, 1, name.c_str());
    if (!semaphore)
        semaphore = ::OpenSemaphoreW(SYNCHRONIZE | SEMAPHORE_MODIFY_STATE, FALSE, name.c_str());
    if (descriptor)
        ::LocalFree(descriptor);
    if (!semaphore)
        return true; // no global name here (an old system): the user's own lock still holds
    if (::WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0) {
        ::CloseHandle(semaphore);
        return false;
    }
    m_global = semaphore;
    return true;
#else
    return true;
#endif
}

void PortLock::releaseGlobal()
{
#ifdef Q_OS_WIN
    if (!m_global)
        return;
    ::ReleaseSemaphore(m_global, 1, nullptr);
    ::CloseHandle(m_global);
    m_global = nullptr;
#endif
}

void PortLock::release()
{
    if (!isHeld())
        return;
    // The note first: once the lock is gone the next holder writes its own.
    QFile::remove(notePath());
    m_lock->unlock();
    m_lock.reset();
    releaseGlobal();
}

std::optional<PortLock::Holder> PortLock::holder() const
{
    const QLockFile lock(lockFilePath());
    Holder holder;
    QString host;
    if (!lock.getLockInfo(&holder.pid, &host, &holder.program))
        return std::nullopt;
    holder.program = QFileInfo(holder.program).fileName();
    // The note is the holder's only if it names the same process: a note
    // left by an earlier holder is not read as the current one's.
    QFile note(notePath());
    if (note.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = note.read(4096).split('\n');
        if (lines.size() >= 3 && lines.at(0).toLongLong() == holder.pid) {
            holder.program = QString::fromUtf8(lines.at(1));
            holder.command = QString::fromUtf8(lines.at(2));
        }
    }
    return holder;
}

bool PortLock::writeNote(const QString& command) const
{
    QString oneLine = command;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Only says who holds the port: not worth a wait for the disk.
    return AtomicFile::write(notePath(),
                             QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                 QCoreApplication::applicationName().toUtf8() + '\n' + oneLine.toUtf8() + '\n',
                             nullptr, AtomicFile::Sync::None);
}

QString PortLock::refusal() const
{
    const std::optional<Holder> current = holder();
    const QString through = m_devicePath == m_port ? m_devicePath : QStringLiteral("%1 (%2)").arg(m_devicePath, m_port);
    if (!current)
        return QStringLiteral("another program is sending through %1").arg(through);
    return QStringLiteral("another program is sending through %1: %2").arg(through, current->describe());
}
