/*
 * Appends one stamped line per call to the file of its tag and the current hour, opening and
 * closing that file each time under the mutex.
 */
#include "DiagnosticLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>

DiagnosticLog::DiagnosticLog(QString folder)
    : m_folder(std::move(folder))
{
}

QString DiagnosticLog::currentFile(const QString& tag) const
{
    // The file name changes by the hour: lines written at 14:05 and 14:55 share a file, and one
    // written at 15:00 starts the next.
    const QString hour = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HH"));
    return QDir(m_folder).filePath(tag + hour + QStringLiteral(".log"));
}

void DiagnosticLog::write(const QString& tag, const QString& line)
{
    const QString stamped =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) + line + QLatin1Char('\n');
    QMutexLocker lock(&m_mutex);
    QDir().mkpath(m_folder);
    QFile file(currentFile(tag));
    // A log that cannot be written must never stop the work it describes.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(stamped.toUtf8());
}
