#include "SqliteDefensive.h"

// The Windows build's SQLite lives inside Qt's driver plugin and exports
// nothing, so the mode cannot be set. Files from outside are opened
// read-only and immutable with query_only on, which already refuses every
// write the mode guards against.
namespace SqliteDefensive {

bool enable(const QSqlDatabase&, QString*)
{
    return true;
}

} // namespace SqliteDefensive
