#include "SqliteConnection.h"

#include "SqliteDefensive.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

QString uniqueName()
{
    // Relaxed ordering is enough because only the uniqueness of each value matters, across threads
    // too; the first name ends in 0.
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
    // Untrusted replaces the plain path set above with a file URI carrying immutable=1, which
    // SQLite reads only with QSQLITE_OPEN_URI.
    if (m_mode == Mode::Untrusted) {
        QUrl url = QUrl::fromLocalFile(m_path);
        url.setQuery(QStringLiteral("immutable=1"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    }
}

SqliteConnection::~SqliteConnection()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool SqliteConnection::open(QString* error)
{
    QSqlDatabase db = database();
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (m_mode != Mode::Untrusted)
        return true;
    for (const char* pragma : {"PRAGMA trusted_schema = OFF", "PRAGMA query_only = ON"}) {
        QSqlQuery query(db);
        if (!query.exec(QLatin1String(pragma))) {
            if (error)
                *error = query.lastError().text();
            query.finish();
            close();
            return false;
        }
    }
    if (!SqliteDefensive::enable(db, error)) {
        close();
        return false;
    }
    return true;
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
