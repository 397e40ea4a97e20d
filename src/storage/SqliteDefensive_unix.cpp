#include "SqliteDefensive.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

// Qt's driver here uses the system's shared SQLite, the same library this
// file links, so its handle can be configured directly.
namespace SqliteDefensive {

bool enable(const QSqlDatabase& db, QString* error)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3* connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3* const*>(handle.data())
                              : nullptr;
    int on = 0;
    if (!connection || sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1) {
        if (error)
            *error = QStringLiteral("SQLite's defensive mode cannot be switched on");
        return false;
    }
    return true;
}

} // namespace SqliteDefensive
