#pragma once

#include <QSqlDatabase>
#include <QString>

// One named QSQLITE connection for one operation: a unique name, so that
// operations never share state, and removed again when the object goes.
class SqliteConnection
{
public:
    // Untrusted: a file from outside, already copied alone into a private
    // folder. Opened read-only and immutable (SQLite looks at nothing beside
    // it, no journal, no lock), with the schema untrusted and the defensive
    // mode on.
    enum class Mode { ReadOnly, ReadWrite, Untrusted };

    SqliteConnection(const QString& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // False with the driver's message when the file cannot be opened.
    bool open(QString* error);
    QSqlDatabase database() const;
    // Closes the file; the connection is removed by the destructor.
    void close();

private:
    QString m_name;
    QString m_path;
    Mode m_mode;
};
