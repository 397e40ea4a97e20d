/*
 * Converts between the store's editing program and a program file of rows. Saving builds one
 * ProgramRow per item from the store's table, list and date windows, the brightness of
 * vivizudu.ini and the context, then hands the rows to ProgramTable::write. Opening runs in a
 * fixed order: load reads, checks and maps the rows without changing anything, writeToHome writes
 * the text items' bitmap files and the brightness and hours keys, and takeInto replaces the
 * store's program. open stops at the first step that fails, so a file refused by load leaves both
 * the files and the store as they were. The history helpers only add the ".db" naming and the
 * "temp" folder on top of save and open.
 */
#include "ProgramFile.h"

#include "BitmapFile.h"
#include "Brightness.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramFolders.h"
#include "ProgramRowMapping.h"
#include "ProgramTable.h"
#include "RenderFamily.h"
#include "SpecialPeriods.h"
#include "StorageLogging.h"
#include "TLedProgram.h"
#include "TextBitmapName.h"
#include "WorkingHours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// "1.bmp" of the home, or a black 1 x 1 bitmap when it is missing too.
QByteArray placeholderPicture(const QString& home)
{
    // The bytes of "1.bmp" are used only when ProgramRowMapping::looksLikeBitmap accepts them; a
    // missing, unreadable or non-bitmap file falls through to the black pixel.
    QFile file(QDir(home).filePath(QStringLiteral("1.bmp")));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (ProgramRowMapping::looksLikeBitmap(bytes))
            return bytes;
    }
    // A one-pixel black image encoded as a 4-bit bitmap, so every picture column gets bytes even
    // when the home has no usable "1.bmp".
    QImage black(1, 1, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    return BitmapFile::encode4Bit(black);
}

// Gives the file at `path` when it can be read and looks like a bitmap, otherwise the placeholder,
// so no picture column is ever written empty.
QByteArray pictureOrPlaceholder(const QString& path, const QByteArray& placeholder)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (ProgramRowMapping::looksLikeBitmap(bytes))
            return bytes;
    }
    return placeholder;
}

// Builds one row for each position from 0 to itemCount-1 of `kind`; the placeholder and the
// brightness are computed once and shared by all rows.
QVector<ProgramRow> buildRows(const ProgramStore& store, ProgramKind kind, const ProgramFileContext& context)
{
    const TheAnimationData& table = store.table(kind);
    const ProgramListModel& list = store.list(kind);
    const TheDateAndTime& dates = store.dateWindows();
    const QByteArray placeholder = placeholderPicture(context.home);
    // The brightness of this kind is packed below as autoValue*16+level: auto 1 and level 9 give
    // 25, which writeToHome splits back with /16 and %16.
    const Brightness brightness = Brightness::load(IniFile(Home(context.home).iniPath()), kind);
    // Kept within a byte, as the column is read back.
    const qint64 bright = qBound(0, brightness.autoValue, 15) * 16 + qBound(0, brightness.level, 15);

    QVector<ProgramRow> rows;
    for (int p = 0; p < store.itemCount(kind); ++p) {
        const TheAnimationItem& item = table.slot(p);
        ProgramRow row;
        row.index = QString::number(p);
        row.caption = list.caption(p);
        // An empty item text is stored as "Texte" and a text of only spaces as "NULL", so the text
        // column is never blank; dirtext falls back to that same text when dirstr is empty.
        const QString text = item.datastring.isEmpty() ? QStringLiteral("Texte") : item.datastring;
        row.text = text.trimmed().isEmpty() ? QStringLiteral("NULL") : text;
        row.dirtext = item.dirstr.isEmpty() ? text : item.dirstr;
        row.inmode = item.inmodeint;
        const bool isText = KindCode::isText(item.nameint);
        // A text item keeps the number its bitmap was made with: the counter
        // moves on with every new text item, and a value that followed it
        // would change the stored program without any change of the user's.
        const int bitmapNumber =
            TextBitmapName::counterOf(QFileInfo(item.dirstr).fileName()).value_or(store.bitmapCounter);
        // For a text item the outmode column holds the low byte of its bitmap number instead of
        // outmodeint: number 300 is stored as 44. Other items keep their own outmode.
        row.outmode = isText ? (bitmapNumber & 0xFF) : item.outmodeint;
        // Check_BB set to 1 travels in the top bit of inspeed: an inspeed of 5 is stored as 133.
        row.inspeed = item.Check_BB == 1 ? (item.inspeed | 0x80) : item.inspeed;
        row.stoptime = item.stoptime;
        row.outspeed = item.outspeed;
        // The time column is inverted: a checked list entry writes "0", an unchecked one "1".
        row.time = list.isChecked(p) ? QStringLiteral("0") : QStringLiteral("1");
        row.name = QString::number(item.nameint);
        row.showlab = item.showlab;
        row.fontsize = item.fontsize;
        row.fontbold = item.fontbold;
        row.fontitalic = item.fontItalic;
        row.fontunderline = item.fontunderline;
        row.Font5x7 = item.Font5x7;
        // Each picture family gets a column: a text item reads the bitmap rendered for that family
        // from dirtext's path, any other item gets the placeholder in every column.
        for (int f = 0; f < ProgramRow::kPictures; ++f) {
            const QString family = QLatin1String(ProgramRow::pictureFamilies().at(size_t(f)));
            row.pictures.at(size_t(f)) =
                isText ? pictureOrPlaceholder(RenderFamily::bitmapPath(row.dirtext, family), placeholder) : placeholder;
        }
        // The hours snapshot and the packed brightness are the same in every row of the file.
        row.TimeSect = context.hoursSnapshot;
        row.Bright = bright;
        row.flag = dates.flag(p);
        // The date window bytes are stored as uppercase hex; fromValues accepts only exactly 28
        // hexadecimal digits on the way back.
        row.date_time = QString::fromLatin1(dates.date_time(p).toHex().toUpper());
        // Empty start and end dates are stored as "NO".
        row.dates = dates.dates(p).isEmpty() ? QStringLiteral("NO") : dates.dates(p);
        row.datee = dates.datee(p).isEmpty() ? QStringLiteral("NO") : dates.datee(p);
        row.Ctimeflag = dates.Ctimeflag;
        row.isyesorno = context.signChoice;
        // Normal items keep their own XBXCarray; every row of a special program carries the
        // context's sign class instead.
        row.XB_XCID = kind == ProgramKind::Normal ? item.XBXCarray : context.signClass;
        rows.append(row);
    }
    return rows;
}

// The bitmap files of an opened program are copies of what the program file
// holds and are written again at every open: without a sync, which cost a
// disk flush per file (13 per text item). One already holding
// these bytes, as when a program is opened again, is left alone.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    // The size is compared first, so a file of another length is never read; the read only
    // confirms that equal-sized content really matches.
    if (file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    // The read handle is closed before BitmapFile::rewrite replaces the file at the same path.
    file.close();
    return BitmapFile::rewrite(path, bytes, error);
}

} // namespace

QString ProgramFile::tableNameOf(const QString& path)
{
    return ProgramTable::tableNameOf(path);
}

bool ProgramFile::save(const QString& path, const ProgramStore& store, ProgramKind kind,
                       const ProgramFileContext& context, QString* error)
{
    // `why` receives ProgramTable's message; `failed` prefixes it with the path in native
    // separators, stores it in `error` when given and logs it.
    QString why;
    auto failed = [&](const QString& text) {
        const QString message =
            QStringLiteral("Cannot save the program file %1: %2").arg(QDir::toNativeSeparators(path), text);
        if (error)
            *error = message;
        qCWarning(lcStorage).noquote() << message;
        return false;
    };
    const QFileInfo target(path);
    // Both folder checks come before the rows are built, so a bad target fails without reading any
    // bitmap files.
    if (target.isDir())
        return failed(QStringLiteral("a folder has that name"));
    if (!QDir().mkpath(target.absolutePath()))
        return failed(
            QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(target.absolutePath())));
    const QVector<ProgramRow> rows = buildRows(store, kind, context);
    if (!ProgramTable::write(path, rows, &why))
        return failed(why);
    qCDebug(lcStorage) << "Saved" << rows.size() << "items to" << path;
    return true;
}

std::optional<QVector<ProgramRow>> ProgramFile::read(const QString& path, QString* error)
{
    return ProgramTable::read(path, error);
}

std::optional<OpenedProgram> ProgramFile::load(const QString& path, const ProgramStore& store, ProgramKind kind,
                                               const ProgramFileContext& context, QString* error)
{
    QString why;
    auto failed = [&](const QString& text) {
        if (error)
            *error = text;
        qCWarning(lcStorage).noquote() << text;
        return std::nullopt;
    };
    // The whole file is read and checked by ProgramTable before any limit or configuration check.
    const std::optional<QVector<ProgramRow>> rows = ProgramTable::read(path, &why);
    if (!rows)
        return failed(why);
    // A file with more rows than ProgramStore::limit(kind) is refused rather than cut short.
    if (rows->size() > ProgramStore::limit(kind))
        return failed(QStringLiteral("%1 holds %2 items, more than the %3 of a %4 program")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(rows->size())
                          .arg(ProgramStore::limit(kind))
                          .arg(kind == ProgramKind::Normal ? QStringLiteral("normal") : QStringLiteral("special")));
    // The open writes the settings of the file there; a configuration it
    // could not read back would lose the pharmacy's own.
    if (const QString refused = IniFile(Home(context.home).iniPath()).refusal(); !rows->isEmpty() && !refused.isEmpty())
        return failed(
            QStringLiteral("Cannot open the program file %1: %2").arg(QDir::toNativeSeparators(path), refused));
    // The mapping starts from the store's current table and bitmap counter but only reads them,
    // since the store is taken as const here.
    return ProgramRowMapping::fromRows(*rows, context.home, store.table(kind), placeholderPicture(context.home),
                                       store.bitmapCounter);
}

// The text items' bitmap files, then the brightness and hours keys of vivizudu.ini.
bool ProgramFile::writeToHome(const OpenedProgram& opened, ProgramKind kind, ProgramFileContext& context,
                              QString* error)
{
    // Bitmap files are written first and the loop stops at the first failed write; files written
    // before it are not undone.
    for (const auto& [file, bytes] : opened.bitmapFiles) {
        if (!writeFile(file, bytes, error))
            return false;
    }
    // Cleared on every call so any message left afterwards belongs to this open.
    context.hoursMessage.clear();
    // An empty program writes no ini keys, leaving brightness and hours as they were; load
    // likewise skips the configuration check for it.
    if (opened.items.isEmpty())
        return true;
    IniFile ini(Home(context.home).iniPath());
    // Both keys, even for automatic brightness (Brightness::save keeps
    // the level then): the file's level comes back with it.
    const bool normal = kind == ProgramKind::Normal;
    // bright 25 writes brightauto 1 and bright 9; a special program writes the same values under
    // "Sbrightauto" and "Sbright".
    if (!ini.writeStrings(
            QStringLiteral("bright"),
            {{normal ? QStringLiteral("brightauto") : QStringLiteral("Sbrightauto"),
              QString::number(opened.bright / 16)},
             {normal ? QStringLiteral("bright") : QStringLiteral("Sbright"), QString::number(opened.bright % 16)}},
            error))
        return false;
    // With restoreHours set, a normal program's snapshot goes to the working hours and a special
    // program's to the special periods, which may leave a reason in hoursMessage when the snapshot
    // is not taken; without it no hours key changes.
    if (context.restoreHours && normal) {
        // A TimeSect that is not a snapshot changes no key.
        if (const std::optional<WorkingHours> hours = WorkingHours::fromSnapshot(opened.timeSect))
            return hours->save(ini, error);
    } else if (context.restoreHours) {
        if (const std::optional<SpecialPeriods> periods =
                SpecialPeriods::fromSnapshot(opened.timeSect, &context.hoursMessage))
            return periods->save(ini, error);
    }
    return true;
}

void ProgramFile::takeInto(const OpenedProgram& opened, ProgramStore& store, ProgramKind kind,
                           ProgramFileContext& context)
{
    // The file's shared settings are taken only when it has items; an empty file keeps the current
    // Ctimeflag, sign choice and hours snapshot.
    if (!opened.items.isEmpty()) {
        store.dateWindows().Ctimeflag = opened.ctimeflag;
        context.signChoice = opened.signChoice;
        context.hoursSnapshot = opened.timeSect;
    }
    // The program is cleared and rebuilt item by item: each item is created and committed, then
    // its caption, check mark and date settings are set at index p.
    store.clearProgram(kind);
    ProgramListModel& list = store.list(kind);
    for (int p = 0; p < opened.items.size(); ++p) {
        const OpenedProgram::Item& loaded = opened.items.at(p);
        store.createPending(kind, loaded.item, QString());
        store.commitPending(kind);
        list.setCaption(p, loaded.caption);
        list.setChecked(p, loaded.checked);
        store.dateWindows().setFlag(p, loaded.flag);
        store.dateWindows().setDateTime(p, loaded.dateTime);
        store.dateWindows().setShownDates(p, loaded.dates, loaded.datee);
    }
    // The counter comes from the opened program, which load derived from the store's counter and
    // the file's text items.
    store.bitmapCounter = opened.bitmapCounter;
    store.setSaved(kind);
}

// The three steps run in order and the store is touched only after both load and writeToHome
// succeeded.
bool ProgramFile::open(const QString& path, ProgramStore& store, ProgramKind kind, ProgramFileContext& context,
                       QString* error)
{
    // Everything is read and checked first; the files and the store change last.
    const std::optional<OpenedProgram> opened = load(path, store, kind, context, error);
    if (!opened)
        return false;
    QString why;
    // writeToHome's reason is wrapped in the same "Cannot open" message that load uses for a
    // refused configuration.
    if (!writeToHome(*opened, kind, context, &why)) {
        const QString text =
            QStringLiteral("Cannot open the program file %1: %2").arg(QDir::toNativeSeparators(path), why);
        if (error)
            *error = text;
        qCWarning(lcStorage).noquote() << text;
        return false;
    }
    takeInto(*opened, store, kind, context);
    qCDebug(lcStorage) << "Opened" << opened->items.size() << "items from" << path;
    return true;
}

bool ProgramFile::SaveHistoryofProgramData(const QString& folder, const QString& name, const ProgramStore& store,
                                           ProgramKind kind, const ProgramFileContext& context, QString* error)
{
    // ".db" is appended unless the name already ends with it in any case: "March" becomes
    // "March.db", "x.DB" is kept.
    const QString fileName = name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ? name : name + ".db";
    return save(QDir(folder).filePath(fileName), store, kind, context, error);
}

bool ProgramFile::OpenHistoryofProgramData(const QString& allpath, ProgramStore& store, ProgramKind kind,
                                           ProgramFileContext& context, QString* error)
{
    // Only the file-name part of `allpath` is used, looked up in "temp" of the home: "C:\\a\\b.db"
    // opens "<home>/temp/b.db".
    const QString path =
        QDir(QDir(context.home).filePath(QStringLiteral("temp"))).filePath(ProgramFolders::fileNamePart(allpath));
    // The history restores the special periods itself.
    context.restoreHours = kind == ProgramKind::Normal;
    // restoreHours is overwritten here on every call, true for the normal program and false for
    // the special one, whatever the caller had set.
    return open(path, store, kind, context, error);
}
