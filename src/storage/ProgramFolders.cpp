/*
 * Builds the paths of the program folders below the home and creates them when missing, returning
 * an empty path with a message when creation fails.
 */
#include "ProgramFolders.h"

#include "SignClass.h"

#include <QDir>

namespace ProgramFolders {

// Joins the relative path to the home and creates every missing level; on success the result is
// returned with redundant separators and dots removed.
QString ensureRelative(const QString& home, const QString& relativePath, QString* error)
{
    const QString path = QDir(home).filePath(relativePath);
    if (QDir().mkpath(path))
        return QDir::cleanPath(path);
    if (error)
        *error = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(path));
    return QString();
}

// Normal with class folder "XC" gives "Data1/XC"; a class whose folder is empty gives just "Data1"
// or "Data2".
QString relative(ProgramKind kind, int signClass)
{
    const QString top = kind == ProgramKind::Normal ? QStringLiteral("Data1") : QStringLiteral("Data2");
    const QString classFolder = SignClass::folderOf(signClass);
    return classFolder.isEmpty() ? top : top + QLatin1Char('/') + classFolder;
}

QString ensure(const QString& home, ProgramKind kind, int signClass, QString* error)
{
    return ensureRelative(home, relative(kind, signClass), error);
}

QString ensureHistory(const QString& home, QString* error)
{
    return ensureRelative(home, QStringLiteral("temp"), error);
}

QString fileNamePart(const QString& path)
{
    // The later of the last slash and the last backslash marks the cut; with neither, -1 plus 1
    // keeps the whole path.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace ProgramFolders
