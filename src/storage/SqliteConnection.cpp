#include "SqliteConnection.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace {

QString uniqueName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("cross.storage.%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

SqliteConnection::SqliteConnection(const QString& path, Mode mode)
    : m_name(uniqueName())
    , m_path(path)
    , m_mode(mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_path);
    if (m_mode == Mode::ReadOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

SqliteConnection::~SqliteConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool SqliteConnection::open(QString* error)
{
    QSqlDatabase db = database();
    if (db.open())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

QSqlDatabase SqliteConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void SqliteConnection::close()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}
