#include "Home.h"

#include "AtomicFile.h"
#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shlobj.h>
#endif

namespace {

bool isWritableDir(const QString& dir)
{
    QFileInfo info(dir);
    if (!info.isDir())
        return false;
    // Permission bits say nothing reliable for root or on network drives: try it.
    QFile probe(QDir(dir).filePath(QStringLiteral(".write-probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

// Copies a shipped file beside its place, then names it: a file of the home
// is whole or absent. Not synced: these are shipped files, and a sync each
// would make a first start wait on dozens of animations.
bool copyShipped(const QString& from, const QString& to, QString* why)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        *why = in.errorString();
        return false;
    }
    // Shipped files may come from a read-only installation; the copies are the user's.
    const QString copy = AtomicFile::writeTemporary(to, bytes,
                                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                        QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther,
                                                    why, AtomicFile::Sync::None);
    if (copy.isEmpty())
        return false;
    // QFile::rename never replaces a file that is there already.
    if (QFile::rename(copy, to))
        return true;
    QFile::remove(copy);
    if (QFileInfo::exists(to))
        return true;
    *why = QStringLiteral("cannot name the copy");
    return false;
}

// The folder below which the user's data folder lies. On Windows the roaming
// application data (%APPDATA%), so that the signs and programs follow the
// user to another PC of the domain; Qt's generic data folder there is the
// local one.
QString userDataRoot()
{
#ifdef Q_OS_WIN
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return QDir::fromNativeSeparators(appData);
    PWSTR path = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path))) {
        const QString roaming = QDir::fromNativeSeparators(QString::fromWCharArray(path));
        ::CoTaskMemFree(path);
        return roaming;
    }
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace

Home::Home(QString dir)
    : m_dir(QDir::cleanPath(QDir(dir).absolutePath()))
{
}

QString Home::choose(const QString& explicitDir, const QString& executableDir)
{
    if (!explicitDir.isEmpty())
        return QDir(explicitDir).absolutePath();
    // An installed program's folder is never a home, even for root, who may write there.
    if (QFileInfo::exists(QDir(installedShareDir(executableDir)).filePath(QStringLiteral("vivizudu.ini"))))
        return userDir();
    if (isWritableDir(executableDir))
        return executableDir;
    return userDir();
}

QString Home::userDir()
{
    // Named in full, not from the application's name, so that crossctl finds the editor's.
    return QDir(userDataRoot()).filePath(QStringLiteral("PharmaCross/crossedit"));
}

QString Home::installedShareDir(const QString& executableDir)
{
    return QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral("../share/crosssign")));
}

QString Home::shareDir(const QString& executableDir)
{
    const QStringList candidates = {
        QDir(executableDir).filePath(QStringLiteral("share")),
        installedShareDir(executableDir),
#ifdef CROSS_SHARE_DIR
        QStringLiteral(CROSS_SHARE_DIR),
#endif
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(QDir(candidate).filePath(QStringLiteral("vivizudu.ini"))))
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString Home::file(const QString& relative) const
{
    return QDir(m_dir).filePath(relative);
}

bool Home::seed(const QString& fromDir, QString* error) const
{
    if (!QDir().mkpath(m_dir)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(m_dir);
        return false;
    }
    if (fromDir.isEmpty() || QDir(fromDir) == QDir(m_dir))
        return true;
    // Another program may be seeding the same home right now.
    QLockFile lock(seedLockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(30000)) {
        if (error)
            *error = QStringLiteral("Cannot fill the folder %1 with the shipped data: another program holds %2")
                         .arg(QDir::toNativeSeparators(m_dir), QDir::toNativeSeparators(seedLockPath()));
        return false;
    }
    const QDir source(fromDir);
    QDirIterator it(fromDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = file(source.relativeFilePath(from));
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
            continue;
        QString why;
        if (!copyShipped(from, to, &why)) {
            ok = false;
            if (error)
                *error = QStringLiteral("Cannot copy %1 to %2: %3")
                             .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), why);
        }
    }
    return ok;
}

int Home::removeTemporaryBitmaps() const
{
    QDir dir(m_dir);
    int removed = 0;
    const QStringList names = dir.entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (dir.remove(name))
            ++removed;
        else
            qCWarning(lcShell) << "cannot remove" << dir.filePath(name);
    }
    return removed;
}
