#pragma once

#include <QString>

class QSqlDatabase;

// SQLite's defensive mode on an open connection: a damaged or crafted file
// cannot have its schema or shadow tables written through it.
namespace SqliteDefensive {

// True when the mode is on, or when this build's SQLite cannot be reached
// to switch it (see the platform file); false with the reason otherwise.
bool enable(const QSqlDatabase& db, QString* error);

} // namespace SqliteDefensive
