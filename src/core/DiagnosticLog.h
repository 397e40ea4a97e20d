#pragma once

#include <QMutex>
#include <QString>

// Appends timestamped lines to files in a log folder, one file per tag and
// hour. Safe to call from any thread; the program never reads these files.
class DiagnosticLog
{
public:
    explicit DiagnosticLog(QString folder);

    void write(const QString& tag, const QString& line);
    const QString& folder() const { return m_folder; }
    // The file a line of that tag written now goes to.
    QString currentFile(const QString& tag) const;

private:
    QString m_folder;
    QMutex m_mutex;
};
