#pragma once

#include "SignRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// What a virtual sign received, one JSON line a record (SignRecord::toJson
// and "t_ms", the milliseconds since the sign started), flushed line by line
// so that a reader sees every record as soon as it is logged.
class RecordLog
{
public:
    enum class Mode {
        Truncate, // a log of this run only
        Append,   // the runs of one sign one after the other
    };

    bool open(const QString& path, Mode mode, QString* error);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

    // The record's line, written when the log is open; counted either way.
    QByteArray add(const SignRecord& record, qint64 tMs);
    // The records added since the log was made.
    int count() const { return m_count; }

private:
    QFile m_file;
    int m_count = 0;
};
