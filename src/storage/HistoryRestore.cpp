/*
 * Restores one recorded send as the current settings. It reads the record's detail rows through
 * HistoryDatabase, checks them, loads the program copy kept in "temp" into the ProgramStore, and
 * writes brightness, working hours and special periods to the ini file. The record kind decides
 * which details are read: a clock record gives only the time, and Normal and Special records need
 * a program copy. restoreCurrent finds the newest Normal and Special records by send time and
 * restores one or both, first clearing the program it does not restore.
 */
#include "HistoryRestore.h"

#include "Brightness.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramFolders.h"
#include "SendHistory.h"
#include "SerialNumber.h"
#include "SpecialPeriods.h"
#include "StorageLogging.h"
#include "WorkingHours.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "level,auto" as GetBright gives it.
std::optional<Brightness> brightnessOf(const std::optional<QString>& text, int bianhao, QString* error)
{
    // The getter has already written its message.
    if (!text)
        return std::nullopt;
    const int comma = text->indexOf(QLatin1Char(','));
    bool levelOk = false;
    bool autoOk = false;
    Brightness brightness;
    // With no comma, left(-1) and mid(0) both take the whole text, so the comma < 0 test is what
    // refuses it. "2,1" gives level 2 and auto 1 and is accepted; "4,1" is refused.
    brightness.level = text->left(comma).toInt(&levelOk);
    brightness.autoValue = text->mid(comma + 1).toInt(&autoOk);
    // Only what the brightness window can choose: automatic or levels 1 to 3.
    if (comma < 0 || !levelOk || !autoOk || brightness.autoValue < 1 || brightness.autoValue > 2 ||
        brightness.level < 1 || brightness.level > 3) {
        if (error)
            *error =
                QStringLiteral("Record %1 of the history has a brightness that is not one: %2").arg(bianhao).arg(*text);
        return std::nullopt;
    }
    return brightness;
}

} // namespace

QStringList openHistory::serials() const
{
    QStringList list;
    for (const HistorySign& sign : SnOfLed)
        list << sign.Sn;
    return list;
}

bool openHistory::master() const
{
    // The first sign carries the flag; with no signs the answer is false.
    return !SnOfLed.isEmpty() && SnOfLed.first().Master;
}

HistoryRestore::HistoryRestore(HistoryDatabase& db, QString home, ProgramStore& store)
    : m_db(db)
    , m_home(std::move(home))
    , m_store(store)
{
}

std::optional<openHistory> HistoryRestore::GetdateFromAccess(int bianhao, int id, QString* error)
{
    openHistory record;
    record.openFlog = true;
    record.Style = id;
    const std::optional<QVector<HistorySign>> signs = m_db.GetSn(bianhao, error);
    if (!signs)
        return std::nullopt;
    // The signs go into frames: a row that is not a serial number is refused, not sent.
    for (const HistorySign& sign : *signs) {
        if (!SerialNumber::isValid(sign.Sn)) {
            if (error)
                *error = QStringLiteral("Record %1 of the history: %2")
                             .arg(bianhao)
                             .arg(SerialNumber::invalidMessage(sign.Sn));
            return std::nullopt;
        }
    }
    record.SnOfLed = *signs;

    // Everything is read and checked before anything changes.
    std::optional<Brightness> brightness;
    QString copy; // the program copy in "temp"
    std::optional<WorkingHours> hours;
    std::optional<SpecialPeriods> periods;
    // Fills the message only when none is set, so a more precise one from a getter or from
    // readPeriods wins.
    auto notSnapshot = [&](const QString& what) {
        if (error && error->isEmpty())
            *error = QStringLiteral("Record %1 of the history holds %2 that cannot be read").arg(bianhao).arg(what);
        return std::nullopt;
    };
    auto readHours = [&]() -> bool {
        const std::optional<TimePeriod> period = m_db.GetNormalTimePeriod(bianhao, error);
        if (!period)
            return false;
        record.NormalPeriod = *period;
        // Only time1 of the last row is turned into working hours; an unreadable snapshot leaves
        // hours empty.
        hours = WorkingHours::fromSnapshot(period->time1);
        return hours.has_value();
    };
    auto readPeriods = [&]() -> bool {
        const std::optional<QString> text = m_db.GetSpecialTimePeriod(bianhao, error);
        if (!text)
            return false;
        record.SpecilPeriod = *text;
        QString why;
        periods = SpecialPeriods::fromSnapshot(*text, &why);
        if (!periods && error && !why.isEmpty())
            *error = QStringLiteral("Record %1 of the history: %2").arg(bianhao).arg(why);
        return periods.has_value();
    };
    // Special records take their brightness from Bright2 and the others from Bright, unless the
    // BrightnessOnly case decides otherwise.
    bool specialBrightness = id == SendHistory::Special;
    auto readBrightness = [&]() -> bool {
        brightness = brightnessOf(specialBrightness ? m_db.GetBright2(bianhao, error) : m_db.GetBright(bianhao, error),
                                  bianhao, error);
        if (!brightness)
            return false;
        record.Bright = brightness->level;
        record.BrightAuto = brightness->autoValue;
        return true;
    };

    // Cleared so that notSnapshot can tell whether a getter has already explained the failure.
    if (error)
        error->clear();
    switch (id) {
    // A clock record holds only its time: no program is loaded and the ini file is not touched.
    case SendHistory::Clock: {
        const std::optional<QDateTime> time = m_db.GettimeField(bianhao, error);
        if (!time)
            return std::nullopt;
        record.TimeofLed = *time;
        return record;
    }
    case SendHistory::BrightnessOnly: {
        // crossctl records the special program's brightness alone in Bright2.
        QString ignored;
        // Bright2 is used only when Bright has no row and Bright2 has one; the lookup messages are
        // discarded. The choice also sends the settings to the special program below.
        specialBrightness = !m_db.GetBright(bianhao, &ignored) && m_db.GetBright2(bianhao, &ignored);
        if (!readBrightness())
            return std::nullopt;
        break;
    }
    case SendHistory::WorkingHoursOnly:
        if (!readHours())
            return notSnapshot(QStringLiteral("working hours"));
        break;
    case SendHistory::SpecialPeriodsOnly:
        if (!readPeriods())
            return notSnapshot(QStringLiteral("special periods"));
        break;
    case SendHistory::Normal:
    // Both need the time, the brightness, the program path and its copy. Normal also reads working
    // hours, Special reads special periods.
    case SendHistory::Special: {
        const bool normal = id == SendHistory::Normal;
        const std::optional<QDateTime> time = m_db.GettimeField(bianhao, error);
        if (!time || !readBrightness())
            return std::nullopt;
        record.TimeofLed = *time;
        if (normal ? !readHours() : !readPeriods())
            return notSnapshot(normal ? QStringLiteral("working hours") : QStringLiteral("special periods"));
        const std::optional<QString> path = m_db.GetProgram(bianhao, error);
        if (!path)
            return std::nullopt;
        record.Path = *path;
        // The copy lives in the home's "temp" folder under the file-name part of the stored path.
        copy = QDir(QDir(m_home).filePath(QStringLiteral("temp"))).filePath(ProgramFolders::fileNamePart(*path));
        // A copy removed by a clear or by an open's cleanup refuses the record before the store or
        // the ini file changes.
        if (!QFileInfo::exists(copy)) {
            if (error)
                *error = QStringLiteral("The program of record %1 was deleted from the history (%2): nothing was "
                                        "restored")
                             .arg(bianhao)
                             .arg(QDir::toNativeSeparators(copy));
            return std::nullopt;
        }
        break;
    }
    default:
        if (error)
            *error = QStringLiteral("Record %1 of the history is of an unknown kind %2").arg(bianhao).arg(id);
        return std::nullopt;
    }

    // The program first: it is checked whole before anything changes. Its
    // file carries settings too; the record's are the ones that were sent
    // and are written after it (the hours only by the record).
    const ProgramKind settingsOf = specialBrightness ? ProgramKind::Special : ProgramKind::Normal;
    IniFile ini(Home(m_home).iniPath());
    // copy stays empty for every kind but Normal and Special, so only those load a program.
    if (!copy.isEmpty()) {
        ProgramFileContext context;
        context.home = m_home;
        // The hours are taken from the record, not from the program file.
        context.restoreHours = false;
        m_store.editing = settingsOf;
        if (!ProgramFile::open(copy, m_store, settingsOf, context, error))
            return std::nullopt;
    }
    // Special when the special brightness was chosen or special periods were read; for example, a
    // SpecialPeriodsOnly record restores as Special.
    record.program = specialBrightness || periods ? ProgramKind::Special : ProgramKind::Normal;
    // Written only when its index differs from what the ini already holds for that program.
    if (brightness && Brightness::load(ini, settingsOf).index() != brightness->index() &&
        !brightness->save(ini, settingsOf, error))
        return std::nullopt;
    if (hours && !hours->save(ini, error))
        return std::nullopt;
    if (periods && !periods->save(ini, error))
        return std::nullopt;
    qCDebug(lcStorage) << "Restored history record" << bianhao << "of kind" << id;
    return record;
}

// Both newest records are looked up before anything is cleared, so a failed lookup changes
// nothing. Current::Normal clears the special program and Current::Special clears the normal one;
// any other value restores both. A kind with no record (0) is skipped.
bool HistoryRestore::restoreCurrent(Current which, QString* error)
{
    const std::optional<int> normal = m_db.latestOfKind(SendHistory::Normal, error);
    // Looked up only after the first succeeded, so the first failure's message is kept.
    const std::optional<int> special = normal ? m_db.latestOfKind(SendHistory::Special, error) : std::nullopt;
    if (!normal || !special)
        return false;
    if (which == Current::Normal)
        m_store.clearProgram(ProgramKind::Special);
    if (which == Current::Special)
        m_store.clearProgram(ProgramKind::Normal);
    if (which != Current::Special && *normal > 0 && !GetdateFromAccess(*normal, SendHistory::Normal, error))
        return false;
    if (which != Current::Normal && *special > 0 && !GetdateFromAccess(*special, SendHistory::Special, error))
        return false;
    return true;
}
