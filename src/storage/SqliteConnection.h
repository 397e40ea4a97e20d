#pragma once

#include <QSqlDatabase>
#include <QString>

// One named QSQLITE connection for one operation: a unique name, so that
// operations never share state, and removed again when the object goes.
class SqliteConnection
{
public:
    enum class Mode { ReadOnly, ReadWrite };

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
