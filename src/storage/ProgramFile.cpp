#include "ProgramFile.h"

#include "BitmapFile.h"
#include "Brightness.h"
#include "IniFile.h"
#include "ProgramFolders.h"
#include "RenderFamily.h"
#include "SpecialPeriods.h"
#include "SqliteConnection.h"
#include "StorageLogging.h"
#include "TLedProgram.h"
#include "TextBitmapName.h"
#include "WorkingHours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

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

bool isBitmap(const QByteArray& bytes)
{
    return bytes.size() > 2 && bytes.startsWith("BM");
}

// "1.bmp" of the home, or a black 1 x 1 bitmap when it is missing too.
QByteArray placeholderPicture(const QString& home)
{
    QFile file(QDir(home).filePath(QStringLiteral("1.bmp")));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (isBitmap(bytes))
            return bytes;
    }
    QImage black(1, 1, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    return BitmapFile::encode4Bit(black);
}

QByteArray pictureOrPlaceholder(const QString& path, const QByteArray& placeholder)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (isBitmap(bytes))
            return bytes;
    }
    return placeholder;
}

QString iniPath(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("vivizudu.ini"));
}

QVector<ProgramRow> buildRows(const ProgramStore& store, ProgramKind kind, const ProgramFileContext& context)
{
    const TheAnimationData& table = store.table(kind);
    const ProgramListModel& list = store.list(kind);
    const TheDateAndTime& dates = store.dateWindows();
    const QByteArray placeholder = placeholderPicture(context.home);
    const Brightness brightness = Brightness::load(IniFile(iniPath(context.home)), kind);
    // Kept within a byte, as the column is read back.
    const qint64 bright = qBound(0, brightness.autoValue, 15) * 16 + qBound(0, brightness.level, 15);

    QVector<ProgramRow> rows;
    for (int p = 0; p < store.itemCount(kind); ++p) {
        const TheAnimationItem& item = table.slot(p);
        ProgramRow row;
        row.index = QString::number(p);
        row.caption = list.caption(p);
        const QString text = item.datastring.isEmpty() ? QStringLiteral("Texte") : item.datastring;
        row.text = text.trimmed().isEmpty() ? QStringLiteral("NULL") : text;
        row.dirtext = item.dirstr.isEmpty() ? text : item.dirstr;
        row.inmode = item.inmodeint;
        const bool isText = KindCode::isText(item.nameint);
        row.outmode = isText ? (context.bitmapCounter & 0xFF) : item.outmodeint;
        row.inspeed = item.Check_BB == 1 ? (item.inspeed | 0x80) : item.inspeed;
        row.stoptime = item.stoptime;
        row.outspeed = item.outspeed;
        row.time = list.isChecked(p) ? QStringLiteral("0") : QStringLiteral("1");
        row.name = QString::number(item.nameint);
        row.showlab = item.showlab;
        row.fontsize = item.fontsize;
        row.fontbold = item.fontbold;
        row.fontitalic = item.fontItalic;
        row.fontunderline = item.fontunderline;
        row.Font5x7 = item.Font5x7;
        for (int f = 0; f < ProgramRow::kPictures; ++f) {
            const QString family = QLatin1String(ProgramRow::pictureFamilies().at(size_t(f)));
            row.pictures.at(size_t(f)) =
                isText ? pictureOrPlaceholder(RenderFamily::bitmapPath(row.dirtext, family), placeholder) : placeholder;
        }
        row.TimeSect = context.hoursSnapshot;
        row.Bright = bright;
        row.flag = dates.flag(p);
        row.date_time = QString::fromLatin1(dates.date_time(p).toHex().toUpper());
        row.dates = dates.dates(p).isEmpty() ? QStringLiteral("NO") : dates.dates(p);
        row.datee = dates.datee(p).isEmpty() ? QStringLiteral("NO") : dates.datee(p);
        row.Ctimeflag = dates.Ctimeflag;
        row.isyesorno = context.signChoice;
        row.XB_XCID = kind == ProgramKind::Normal ? item.XBXCarray : context.signClass;
        rows.append(row);
    }
    return rows;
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

// rename() replaces the target in one step on POSIX; on Windows the standard
// library uses MoveFileEx with replacement. Either way a reader sees the old
// or the new file, never a mixture.
bool replaceFile(const QString& from, const QString& to, QString* error)
{
#ifdef Q_OS_WIN
    const std::filesystem::path source(from.toStdWString()), target(to.toStdWString());
#else
    const std::filesystem::path source(QFile::encodeName(from).toStdString()),
        target(QFile::encodeName(to).toStdString());
#endif
    std::error_code code;
    std::filesystem::rename(source, target, code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

void removeTemporary(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QLatin1String("-journal"));
}

// The bitmap files of an opened program are copies of what the program file
// holds and are written again at every open: in place and without a sync,
// which cost a disk flush per file (13 per text item). One already holding
// these bytes, as when a program is opened again, is left alone.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    file.close();
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    *error = QStringLiteral("Cannot write the bitmap %1: %2").arg(shown(path), file.errorString());
    return false;
}

QStringList journalSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal")};
}

bool hasJournal(const QString& path)
{
    for (const QString& suffix : journalSuffixes()) {
        if (QFileInfo(path + suffix).size() > 0)
            return true;
    }
    return false;
}

// The file and its journals, with the names SQLite looks for beside the copy.
bool copyWithJournal(const QString& path, const QString& copy, QString* error)
{
    QStringList suffixes = journalSuffixes();
    suffixes.prepend(QString());
    for (const QString& suffix : std::as_const(suffixes)) {
        const QFileInfo from(path + suffix);
        if (!from.exists())
            continue;
        if (!from.isFile() || from.size() > ProgramFile::kMaxFileBytes) {
            *error = QStringLiteral("its journal %1 is not a file of a program").arg(shown(from.filePath()));
            return false;
        }
        if (!QFile::copy(from.filePath(), copy + suffix)) {
            *error = QStringLiteral("cannot copy %1 to read it").arg(shown(from.filePath()));
            return false;
        }
        QFile::setPermissions(copy + suffix, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// The table of a file: the one named after the file, else its only table
// (a file renamed by the user keeps its old table name).
QString chooseTable(const QStringList& tables, const QString& path)
{
    const QString wanted = ProgramFile::tableNameOf(path);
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
        const qint64 bound = picture ? ProgramFile::kMaxPictureBytes : ProgramFile::kMaxTextLength;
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

std::optional<QVector<ProgramRow>> readRows(const QString& path, SqliteConnection::Mode mode, QString* message)
{
    SqliteConnection connection(path, mode);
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
    }
    return rows;
}

quint8 textFontCode(qint64 fontsize, quint8 previous)
{
    switch (fontsize) {
    case 8:
        return 80;
    case 9:
        return 96;
    case 10:
        return 112;
    case 12:
        return 128;
    case 14:
    case 16:
        return 144;
    case 17:
        return 160;
    default:
        return previous;
    }
}

quint8 fontCode(qint64 fontsize, quint8 previous)
{
    switch (fontsize) {
    case 0:
        return 0;
    case 9:
        return 32;
    case 12:
        return 48;
    case 16:
        return 64;
    default:
        return previous;
    }
}

struct LoadedItem
{
    TheAnimationItem item;
    QString caption;
    bool checked = true;
    quint8 flag = 0;
    QByteArray dateTime;
    QString dates;
    QString datee;
};

} // namespace

QString ProgramFile::tableNameOf(const QString& path)
{
    // The table takes the file's base name, as the table store of the
    // existing installations named a table after its file.
    return QFileInfo(path).completeBaseName();
}

bool ProgramFile::save(const QString& path, const ProgramStore& store, ProgramKind kind,
                       const ProgramFileContext& context, QString* error)
{
    QString why;
    auto failed = [&](const QString& text) {
        if (error)
            *error = QStringLiteral("Cannot save the program file %1: %2").arg(shown(path), text);
        qCWarning(lcStorage).noquote() << QStringLiteral("Cannot save the program file %1: %2").arg(shown(path), text);
        return false;
    };
    const QFileInfo target(path);
    if (target.isDir())
        return failed(QStringLiteral("a folder has that name"));
    if (!QDir().mkpath(target.absolutePath()))
        return failed(QStringLiteral("cannot create the folder %1").arg(shown(target.absolutePath())));

    const QVector<ProgramRow> rows = buildRows(store, kind, context);

    // The new file is written beside the old one and replaces it only when
    // complete: a crash or a full disk leaves the previous program.
    QString temporary;
    {
        QTemporaryFile file(target.absoluteFilePath() + QLatin1String(".XXXXXX.tmp"));
        file.setAutoRemove(false);
        if (!file.open())
            return failed(file.errorString());
        temporary = file.fileName();
    }
    if (!writeTable(temporary, tableNameOf(path), rows, &why)) {
        removeTemporary(temporary);
        return failed(why);
    }
    if (!replaceFile(temporary, target.absoluteFilePath(), &why)) {
        removeTemporary(temporary);
        return failed(why);
    }
    qCDebug(lcStorage) << "Saved" << rows.size() << "items to" << path;
    return true;
}

std::optional<QVector<ProgramRow>> ProgramFile::read(const QString& path, QString* error)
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
    file.close();
    QString why;
    QTemporaryDir copyFolder;
    QString source = path;
    if (hasJournal(path)) {
        // A read-only connection cannot roll a hot journal back; a copy can,
        // and the user's file and journal stay for the program that left them.
        if (!copyFolder.isValid())
            return failed(copyFolder.errorString());
        source = copyFolder.filePath(info.fileName());
        if (!copyWithJournal(path, source, &why))
            return failed(why);
        qCInfo(lcStorage).noquote() << "Reading" << shown(path) << "through a copy: it has a journal";
    }
    std::optional<QVector<ProgramRow>> rows =
        readRows(source, source == path ? SqliteConnection::Mode::ReadOnly : SqliteConnection::Mode::ReadWrite, &why);
    if (!rows)
        return failed(why);
    return rows;
}

bool ProgramFile::open(const QString& path, ProgramStore& store, ProgramKind kind, ProgramFileContext& context,
                       QString* error)
{
    QString why;
    const std::optional<QVector<ProgramRow>> read = ProgramFile::read(path, &why);
    auto failed = [&](const QString& text) {
        if (error)
            *error = text;
        qCWarning(lcStorage).noquote() << text;
        return false;
    };
    if (!read)
        return failed(why);
    const QVector<ProgramRow>& rows = *read;
    if (rows.size() > ProgramStore::limit(kind))
        return failed(QStringLiteral("%1 holds %2 items, more than the %3 of a %4 program")
                          .arg(shown(path))
                          .arg(rows.size())
                          .arg(ProgramStore::limit(kind))
                          .arg(kind == ProgramKind::Normal ? QStringLiteral("normal") : QStringLiteral("special")));

    // Everything is built aside first; the store changes last.
    const int count = int(rows.size());
    QVector<LoadedItem> items(count);
    int bitmapCounter = context.bitmapCounter;
    const QByteArray placeholder = placeholderPicture(context.home);
    QList<QPair<QString, QByteArray>> bitmaps;
    for (int i = 0; i < count; ++i) {
        const ProgramRow& row = rows.at(i);
        const int p = count - 1 - i;
        LoadedItem& loaded = items[p];
        TheAnimationItem& item = loaded.item;
        loaded.caption = row.caption;
        item.datastring = row.text == QLatin1String("NULL") ? QStringLiteral(" ") : row.text;
        // The folder stored is that of the computer that wrote the file.
        item.dirstr = QDir(context.home).filePath(ProgramFolders::fileNamePart(row.dirtext));
        item.inmodeint = quint8(row.inmode);
        item.outmodeint = quint8(row.outmode);
        item.inspeed = quint8(row.inspeed & 0x7F);
        item.Check_BB = (row.inspeed & 0x80) ? 1 : 0;
        item.stoptime = quint8(row.stoptime);
        item.outspeed = quint8(row.outspeed);
        item.showlab = quint8(row.showlab);
        item.fontsize = qint32(row.fontsize);
        item.fontbold = qint32(row.fontbold);
        item.fontItalic = qint32(row.fontitalic);
        item.fontunderline = qint32(row.fontunderline);
        item.Font5x7 = qint32(row.Font5x7);
        item.nameint = quint8(row.name.toInt());
        item.XBXCarray = qint32(row.XB_XCID);
        // Sizes without a font code keep what the position had.
        item.showlab_1 = fontCode(row.fontsize, store.table(kind).slot(p).showlab_1);
        loaded.checked = row.time == QLatin1String("0");
        loaded.flag = quint8(row.flag);
        loaded.dateTime = QByteArray::fromHex(row.date_time.toLatin1());
        loaded.dates = row.dates == QLatin1String("NO") ? QString() : row.dates;
        loaded.datee = row.datee == QLatin1String("NO") ? QString() : row.datee;
        if (KindCode::isText(item.nameint)) {
            item.showlab_1 = textFontCode(row.fontsize, item.showlab_1);
            bitmapCounter = int(row.outmode);
            for (int f = 0; f < ProgramRow::kPictures; ++f) {
                const QByteArray& picture = row.pictures.at(size_t(f));
                bitmaps.append(
                    {RenderFamily::bitmapPath(item.dirstr, QLatin1String(ProgramRow::pictureFamilies().at(size_t(f)))),
                     isBitmap(picture) ? picture : placeholder});
            }
            bitmaps.append({item.dirstr, placeholder});
        }
    }

    for (const auto& [file, bytes] : bitmaps) {
        if (!writeFile(file, bytes, &why))
            return failed(QStringLiteral("Cannot open the program file %1: %2").arg(shown(path), why));
    }

    QString timeSect = context.hoursSnapshot;
    if (count > 0) {
        const ProgramRow& last = rows.constLast();
        timeSect = last.TimeSect;
        IniFile ini(iniPath(context.home));
        // Both keys, even for automatic brightness (Brightness::save keeps
        // the level then): the file's level comes back with it.
        const bool normal = kind == ProgramKind::Normal;
        if (!ini.writeStrings(
                QStringLiteral("bright"),
                {{normal ? QStringLiteral("brightauto") : QStringLiteral("Sbrightauto"),
                  QString::number(last.Bright / 16)},
                 {normal ? QStringLiteral("bright") : QStringLiteral("Sbright"), QString::number(last.Bright % 16)}},
                &why))
            return failed(QStringLiteral("Cannot open the program file %1: %2").arg(shown(path), why));
        context.hoursMessage.clear();
        if (context.restoreHours && normal) {
            // A TimeSect that is not a snapshot changes no key.
            if (const std::optional<WorkingHours> hours = WorkingHours::fromSnapshot(timeSect)) {
                if (!hours->save(ini, &why))
                    return failed(QStringLiteral("Cannot open the program file %1: %2").arg(shown(path), why));
            }
        } else if (context.restoreHours) {
            if (const std::optional<SpecialPeriods> periods =
                    SpecialPeriods::fromSnapshot(timeSect, &context.hoursMessage)) {
                if (!periods->save(ini, &why))
                    return failed(QStringLiteral("Cannot open the program file %1: %2").arg(shown(path), why));
            }
        }
        store.dateWindows().Ctimeflag = quint8(last.Ctimeflag);
        context.signChoice = last.isyesorno;
    }

    store.clearProgram(kind);
    ProgramListModel& list = store.list(kind);
    for (int p = 0; p < count; ++p) {
        const LoadedItem& loaded = items.at(p);
        store.createPending(kind, loaded.item, QString());
        store.commitPending(kind);
        list.setCaption(p, loaded.caption);
        list.setChecked(p, loaded.checked);
        store.dateWindows().setFlag(p, loaded.flag);
        store.dateWindows().setDateTime(p, loaded.dateTime);
        store.dateWindows().setShownDates(p, loaded.dates, loaded.datee);
    }
    context.bitmapCounter = bitmapCounter;
    context.hoursSnapshot = timeSect;
    qCDebug(lcStorage) << "Opened" << count << "items from" << path;
    return true;
}

bool ProgramFile::SaveHistoryofProgramData(const QString& folder, const QString& name, const ProgramStore& store,
                                           ProgramKind kind, const ProgramFileContext& context, QString* error)
{
    const QString fileName = name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ? name : name + ".db";
    return save(QDir(folder).filePath(fileName), store, kind, context, error);
}

bool ProgramFile::OpenHistoryofProgramData(const QString& allpath, ProgramStore& store, ProgramKind kind,
                                           ProgramFileContext& context, QString* error)
{
    const QString path =
        QDir(QDir(context.home).filePath(QStringLiteral("temp"))).filePath(ProgramFolders::fileNamePart(allpath));
    // The history restores the special periods itself.
    context.restoreHours = kind == ProgramKind::Normal;
    return open(path, store, kind, context, error);
}
