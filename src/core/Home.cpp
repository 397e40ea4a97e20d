#include "Home.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>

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

std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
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
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("PharmaCross/crossedit"));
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
    const QDir source(fromDir);
    QDirIterator it(fromDir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    bool ok = true;
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = file(source.relativeFilePath(from));
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        // A plain copy: these are shipped files, and syncing each one to disk
        // would make a first start wait on dozens of animations.
        std::error_code failure;
        if (!std::filesystem::copy_file(nativePath(from), nativePath(to), failure)) {
            ok = false;
            if (error)
                *error = QStringLiteral("Cannot copy %1 to %2: %3")
                             .arg(from, to, QString::fromLocal8Bit(failure.message().c_str()));
            continue;
        }
        // Shipped files may come from a read-only installation.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner | QFile::WriteUser);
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
