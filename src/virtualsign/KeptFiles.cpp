/*
 * Writes each file a sign has received whole under the set folder, by serial and then name;
 * nothing is written until a folder has been set.
 */
#include "KeptFiles.h"

#include "AtomicFile.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeptFiles, "cross.virtualsign.kept", QtInfoMsg)

bool KeptFiles::setFolder(const QString& dir, QString* error)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(dir);
        return false;
    }
    m_dir = dir;
    return true;
}

void KeptFiles::keep(const QList<UpgradeAssembler::Received>& files) const
{
    if (m_dir.isEmpty())
        return;
    for (const UpgradeAssembler::Received& file : files) {
        // Serial numbers and names are the sign's own: checked before they got here.
        const QString folder = QDir(m_dir).filePath(file.serial);
        // The result is not checked here; a missing folder shows up as a failed write below.
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(file.name);
        QString why;
        // A failure is only logged, and the loop goes on with the remaining files.
        if (!AtomicFile::write(path, file.bytes, &why))
            qCWarning(lcKeptFiles) << "cannot keep" << path << why;
    }
}
