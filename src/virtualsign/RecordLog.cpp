/*
 * Writes each received SignRecord as one compact JSON line with its time added, to a file
 * truncated or appended to, and counts records whether or not a file is open.
 */
#include "RecordLog.h"

#include <QJsonDocument>

bool RecordLog::open(const QString& path, Mode mode, QString* error)
{
    // Closing first lets a log that is already open move to another path; the count carries over
    // when the log is reopened.
    m_file.close();
    m_file.setFileName(path);
    const QIODevice::OpenMode how = mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate;
    if (!m_file.open(QIODevice::WriteOnly | how | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot write the log %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void RecordLog::close()
{
    m_file.close();
}

QByteArray RecordLog::add(const SignRecord& record, qint64 tMs)
{
    QJsonObject line = record.toJson();
    line.insert(QStringLiteral("t_ms"), tMs);
    const QByteArray json = QJsonDocument(line).toJson(QJsonDocument::Compact);
    ++m_count;
    if (m_file.isOpen()) {
        m_file.write(json + '\n');
        m_file.flush();
    }
    return json;
}
