#include "ProgramTable.h"

#include "AtomicFile.h"
#include "BitmapFile.h"
#include "ProgramFolders.h"
#include "SqliteConnection.h"
#include "StorageLogging.h"
#include "TLedProgram.h"
#include "TextBitmapName.h"
#include "TheAnimationData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Identifiers cannot be bound; the table name is the only one that comes
// from outside, and it is quoted as SQL quotes identifiers.
QString quoted(const QString& identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString columnList()
{
    QStringList names;
    for (const ProgramRow::Column& column : ProgramRow::columns())
        names.append(quoted(QLatin1String(column.name)));
    return names.join(QLatin1String(", "));
}

bool writeTable(const QString& path, const QString& tableName, const QVector<ProgramRow>& rows, QString* error)
{
    SqliteConnection connection(path, SqliteConnection::Mode::ReadWrite);
    if (!connection.open(error))
        return false;
    QSqlDatabase db = connection.database();
    {
        QSqlQuery query(db);
        QStringList declarations;
        for (const ProgramRow::Column& column : ProgramRow::columns())
            declarations.append(QStringLiteral("%1 %2 NOT NULL")
                                    .arg(quoted(QLatin1String(column.name)), QLatin1String(column.declaration)));
        // A crash after the commit must find the whole file on disk before
        // it is renamed into place.
        if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
            !query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableName), declarations.join(", ")))) {
            *error = query.lastError().text();
            return false;
        }
        if (!db.transaction()) {
            *error = db.lastError().text();
            return false;
        }
        QStringList marks;
        for (int i = 0; i < ProgramRow::kColumns; ++i)
            marks.append(QStringLiteral("?"));
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted(tableName), columnList(), marks.join(", ")))) {
            *error = query.lastError().text();
            db.rollback();
            return false;
        }
        // Readers take the rows in table order from the last position down
        // to position 0, so the last item is inserted first.
        for (int p = int(rows.size()) - 1; p >= 0; --p) {
            const QVariantList values = rows.at(p).values();
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            if (!query.exec()) {
                *error = query.lastError().text();
                db.rollback();
                return false;
            }
        }
        if (!db.commit()) {
            *error = db.lastError().text();
            return false;
        }
    }
    connection.close();
    return true;
}

void removeTemporary(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QLatin1String("-journal"));
}

// The one file, from the handle already open on it, into a private folder:
// SQLite then never sees a journal, a super-journal name or anything else
// that lies beside the original, and the file cannot change while it is read.
bool copyAlone(QFile& from, const QString& copy, QString* error)
{
    QFile to(copy);
    if (!to.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot copy it to read it (%1)").arg(to.errorString());
        return false;
    }
    if (!from.seek(0)) {
        *error = from.errorString();
        return false;
    }
    qint64 copied = 0;
    QByteArray block;
    while (!(block = from.read(1 << 20)).isEmpty()) {
        copied += block.size();
        if (copied > ProgramTable::kMaxFileBytes) {
            *error = QStringLiteral("it has more than the %1 bytes a program file may have")
                         .arg(ProgramTable::kMaxFileBytes);
            return false;
        }
        if (to.write(block) != block.size() || !to.flush()) {
            *error = QStringLiteral("cannot copy it to read it (%1)").arg(to.errorString());
            return false;
        }
    }
    return true;
}

// The table of a file: the one named after the file, else its only table
// (a file renamed by the user keeps its old table name).
QString chooseTable(const QStringList& tables, const QString& path)
{
    const QString wanted = ProgramTable::tableNameOf(path);
    for (const QString& table : tables) {
        if (table.compare(wanted, Qt::CaseInsensitive) == 0)
            return table;
    }
    return tables.size() == 1 ? tables.first() : QString();
}

// Why a table holds more than a program file may, from the sizes SQLite
// keeps (a picture's bytes are not read to measure it); empty when it fits.
QString oversized(QSqlQuery& query, const QString& table)
{
    if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table))) || !query.next())
        return query.lastError().text();
    const qint64 rowCount = query.value(0).toLongLong();
    if (rowCount > TheAnimationData::kProgramSlots)
        return QStringLiteral("it holds %1 items, more than the %2 a program has room for")
            .arg(rowCount)
            .arg(TheAnimationData::kProgramSlots);

    QStringList lengths;
    for (const ProgramRow::Column& column : ProgramRow::columns())
        lengths.append(QStringLiteral("max(length(%1))").arg(quoted(QLatin1String(column.name))));
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2").arg(lengths.join(QLatin1String(", ")), quoted(table))) ||
        !query.next())
        return query.lastError().text();
    for (int i = 0; i < ProgramRow::kColumns; ++i) {
        const ProgramRow::Column& column = ProgramRow::columns().at(size_t(i));
        const bool picture = QByteArray(column.declaration) == "BLOB";
        const qint64 bound = picture ? ProgramTable::kMaxPictureBytes : ProgramTable::kMaxTextLength;
        const qint64 longest = query.value(i).toLongLong();
        if (longest > bound)
            return QStringLiteral("the column \"%1\" holds %2 %3, more than the %4 a program file may hold")
                .arg(QLatin1String(column.name))
                .arg(longest)
                .arg(picture ? QStringLiteral("bytes") : QStringLiteral("characters"))
                .arg(bound);
    }
    return QString();
}

// The rows of the private copy `copy` of the file `path`.
std::optional<QVector<ProgramRow>> readRows(const QString& copy, const QString& path, QString* message)
{
    SqliteConnection connection(copy, SqliteConnection::Mode::Untrusted);
    if (!connection.open(message))
        return std::nullopt;
    QSqlDatabase db = connection.database();
    QSqlQuery query(db);
    auto failed = [&](const QString& text) {
        *message = text;
        return std::nullopt;
    };
    // A truncated or damaged file shows here before any row is taken.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return failed(query.lastError().text());
    if (query.value(0).toString() != QLatin1String("ok"))
        return failed(QStringLiteral("the database is damaged (%1)").arg(query.value(0).toString()));

    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' "
                                   "ESCAPE '!'")))
        return failed(query.lastError().text());
    QStringList tables;
    while (query.next())
        tables.append(query.value(0).toString());
    const QString table = chooseTable(tables, path);
    if (table.isEmpty())
        return failed(
            tables.isEmpty()
                ? QStringLiteral("it holds no table")
                : QStringLiteral("it holds the tables %1 but no program table").arg(tables.join(QLatin1String(", "))));

    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    query.addBindValue(table);
    if (!query.exec())
        return failed(query.lastError().text());
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    QStringList expected;
    for (const ProgramRow::Column& column : ProgramRow::columns())
        expected.append(QLatin1String(column.name));
    if (names.size() != expected.size() ||
        !std::equal(names.cbegin(), names.cend(), expected.cbegin(),
                    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; })) {
        int i = 0;
        while (i < names.size() && i < expected.size() && names.at(i).compare(expected.at(i), Qt::CaseInsensitive) == 0)
            ++i;
        return failed(i < expected.size() ? QStringLiteral("the table \"%1\" has no column \"%2\" at place %3")
                                                .arg(table, expected.at(i))
                                                .arg(i + 1)
                                          : QStringLiteral("the table \"%1\" has %2 columns instead of %3")
                                                .arg(table)
                                                .arg(names.size())
                                                .arg(expected.size()));
    }

    if (const QString why = oversized(query, table); !why.isEmpty())
        return failed(why);

    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columnList(), quoted(table))))
        return failed(query.lastError().text());
    QVector<ProgramRow> rows;
    while (query.next()) {
        QVariantList values;
        for (int i = 0; i < ProgramRow::kColumns; ++i)
            values.append(query.value(i));
        QString why;
        const std::optional<ProgramRow> row = ProgramRow::fromValues(values, &why);
        if (!row)
            return failed(QStringLiteral("row %1: %2").arg(rows.size() + 1).arg(why));
        rows.append(*row);
    }
    if (query.lastError().isValid())
        return failed(query.lastError().text());

    // Positions run from the last one down to 0, one row each.
    for (int i = 0; i < rows.size(); ++i) {
        const int expectedPosition = int(rows.size()) - 1 - i;
        if (rows.at(i).index.toInt() != expectedPosition)
            return failed(QStringLiteral("row %1 holds position %2 instead of %3")
                              .arg(i + 1)
                              .arg(rows.at(i).index)
                              .arg(expectedPosition));
    }
    // The one name a file chooses files of the home by.
    for (const ProgramRow& row : std::as_const(rows)) {
        if (!KindCode::isText(quint8(row.name.toInt())))
            continue;
        const QString name = ProgramFolders::fileNamePart(row.dirtext);
        if (!TextBitmapName::isValid(name))
            return failed(
                QStringLiteral("item %1: %2").arg(row.index.toInt() + 1).arg(TextBitmapName::invalidMessage(name)));
        // Its pictures become bitmap files of the home and go to the signs.
        for (int f = 0; f < ProgramRow::kPictures; ++f) {
            const QString column = QStringLiteral("Picture%1").arg(f + 1);
            QString why;
            if (BitmapFile::decode(row.pictures.at(size_t(f)), column, &why).isNull())
                return failed(QStringLiteral("item %1: the picture for %2 cannot be read (%3)")
                                  .arg(row.index.toInt() + 1)
                                  .arg(QLatin1String(ProgramRow::pictureFamilies().at(size_t(f))), why));
        }
    }
    return rows;
}

} // namespace

QString ProgramTable::tableNameOf(const QString& path)
{
    // The table takes the file's base name, as the table store of the
    // existing installations named a table after its file.
    return QFileInfo(path).completeBaseName();
}

bool ProgramTable::write(const QString& path, const QVector<ProgramRow>& rows, QString* error)
{
    const QFileInfo target(path);
    // The new file is written beside the old one and replaces it only when
    // complete: a crash or a full disk leaves the previous program.
    QString temporary;
    {
        QTemporaryFile file(target.absoluteFilePath() + QLatin1String(".XXXXXX.tmp"));
        file.setAutoRemove(false);
        if (!file.open()) {
            *error = file.errorString();
            return false;
        }
        temporary = file.fileName();
    }
    if (!writeTable(temporary, tableNameOf(path), rows, error) ||
        !AtomicFile::replace(temporary, target.absoluteFilePath(), error)) {
        removeTemporary(temporary);
        return false;
    }
    return true;
}

std::optional<QVector<ProgramRow>> ProgramTable::read(const QString& path, QString* error)
{
    auto failed = [&](const QString& text) {
        if (error)
            *error = QStringLiteral("%1 is not a program file: %2").arg(shown(path), text);
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return failed(QStringLiteral("no such file"));
    if (info.isDir())
        return failed(QStringLiteral("it is a folder"));
    if (!info.isFile())
        return failed(QStringLiteral("it is not a regular file"));
    if (info.size() > kMaxFileBytes)
        return failed(QStringLiteral("it has %1 bytes, more than the %2 a program file may have")
                          .arg(info.size())
                          .arg(kMaxFileBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // SQLite takes an empty or foreign file for a new database; refuse it first.
    if (file.read(kSqliteHeader.size()) != kSqliteHeader)
        return failed(QStringLiteral("not an SQLite database"));
    QString why;
    QTemporaryDir copyFolder;
    if (!copyFolder.isValid())
        return failed(copyFolder.errorString());
    const QString copy = copyFolder.filePath(QStringLiteral("program.db"));
    if (!copyAlone(file, copy, &why))
        return failed(why);
    file.close();
    std::optional<QVector<ProgramRow>> rows = readRows(copy, path, &why);
    if (!rows)
        return failed(why);
    return rows;
}
