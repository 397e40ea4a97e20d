/*
 * Records each send in the history database in two calls. record, before the transfer, writes the
 * list entry, the target signs and the details for the kind in one transaction, then keeps the new
 * id in m_bianhao. finish, after the transfer, adds the outcome under that id. kindOf picks the
 * history kind from the request, and nameOf gives that kind's caption from the current language.
 * Settings::fromHome captures the brightness, working hours and special periods that the details
 * are taken from.
 */
#include "SendHistory.h"

#include "HistoryCopies.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "SerialNumber.h"
#include "ShellSettings.h"
#include "SpecialPeriods.h"
#include "StorageLogging.h"
#include "Translation.h"
#include "WorkingHours.h"

#include <QDir>
#include <QFile>

// `today` is passed to SpecialPeriods::load, so the periods are those seen from that date.
SendHistory::Settings SendHistory::Settings::fromHome(const IniFile& ini, ProgramKind kind, const QDate& today)
{
    Settings settings;
    settings.brightness = Brightness::load(ini, kind);
    settings.hoursSnapshot = WorkingHours::load(ini).snapshot();
    settings.periodsSnapshot = SpecialPeriods::load(ini, today).snapshot();
    return settings;
}

SendHistory::SendHistory(const QString& home, int busyTimeoutMs)
    : m_home(home)
    , m_busyTimeoutMs(busyTimeoutMs)
{
}

// Returns -1 when no case matches; record then records nothing.
int SendHistory::kindOf(SendType type, ProgramKind program)
{
    const bool normal = program == ProgramKind::Normal;
    switch (type) {
    case SendType::ProgramWithSettings:
        return normal ? Normal : Special;
    case SendType::ClockOnly:
        return Clock;
    case SendType::BrightnessOnly:
        return BrightnessOnly;
    case SendType::WorkingHoursOnly:
        // The special periods alone (crossctl) are the kind that can be restored but was never written.
        return normal ? WorkingHoursOnly : SpecialPeriodsOnly;
    }
    return -1;
}

// The four single-setting kinds take translated captions with a fallback. Program kinds read their
// names from the language ini's NewMessage section, and an unknown kind gives an empty name.
QString SendHistory::nameOf(int kind, const TranslationFile& language)
{
    const QString newMessage = QStringLiteral("NewMessage");
    switch (kind) {
    case Clock:
        return language.translation(QStringLiteral("tpform.SETTIME1.Caption"), QStringLiteral("SET TIME"));
    case BrightnessOnly:
        return language.translation(QStringLiteral("frmNewBright.Caption"), QStringLiteral("Luminosité"));
    case WorkingHoursOnly:
        return language.translation(QStringLiteral("timeForm.Caption"), QStringLiteral("Heures d'ouverture"));
    case SpecialPeriodsOnly:
        return language.translation(QStringLiteral("newTime.Caption"), QStringLiteral("Périodes spéciales"));
    case Normal:
        return language.ini().readString(newMessage, QStringLiteral("ProgramName"), QStringLiteral("Normal program"));
    case Special:
        return language.ini().readString(newMessage, QStringLiteral("ProgramCName"), QStringLiteral("Special program"));
    default:
        return QString();
    }
}

bool SendHistory::record(const ProgramTransfer::Request& request, const Settings& settings, QString* error)
{
    // Reset first, so that finish after a skipped or failed record writes no outcome.
    m_bianhao = 0;
    const int kind = kindOf(request.type, request.program);
    // A kind with nothing to record is not an error.
    if (kind < 0)
        return true;
    const bool program = kind == Normal || kind == Special;
    // Program kinds need the program store, because it is saved as the history copy.
    if (program && !request.store) {
        if (error)
            *error = QStringLiteral("The history: no program to keep");
        return false;
    }

    const Home home(m_home);
    const QString name = nameOf(kind, TranslationFile(home.languageDir(), ShellSettings::language(home)));
    HistoryDatabase db(m_home, m_busyTimeoutMs);
    if (!db.open(error))
        return false;
    m_notice = db.notice();
    const QDateTime time = now();
    const int level = settings.brightness.level;
    const int automatic = settings.brightness.autoValue;
    const bool special = request.program == ProgramKind::Special;
    // The signs were synchronised behind a master.
    const bool master = !request.masterPayload.isEmpty() && request.masterPayload != SerialNumber::kNoMaster;

    // Both are declared outside the transaction so the failure path below can remove a copy that
    // was already written.
    int id = 0;
    QString copy;
    const bool written = db.transaction(
        [&](QString* why) {
            const std::optional<int> inserted = db.InsertList(kind, HistoryDatabase::timeText(time), name, why);
            if (!inserted)
                return false;
            id = *inserted;
            // Adds one sign row per target serial, each carrying the master flag.
            auto insertSigns = [&] {
                for (const QString& serial : request.targets) {
                    if (!db.InsertSn(id, serial, true, master, why))
                        return false;
                }
                return true;
            };
            // Single-setting kinds store their one detail and the signs, then stop; program kinds
            // fall through.
            switch (kind) {
            case Clock:
                return db.InserttimeField(id, time, why) && insertSigns();
            case BrightnessOnly:
                return (special ? db.InsertBright2(id, level, automatic, why)
                                : db.InsertBright(id, level, automatic, why)) &&
                       insertSigns();
            case WorkingHoursOnly:
                return db.InsertNormalTimePeriod(id, settings.hoursSnapshot, why) && insertSigns();
            case SpecialPeriodsOnly:
                return db.InsertSpecialTimePeriod(id, settings.periodsSnapshot, why) && insertSigns();
            default:
                break;
            }
            // Special programs keep the special periods and InsertBright2, while normal programs
            // keep the working hours and InsertBright.
            const bool details = special ? db.InsertSpecialTimePeriod(id, settings.periodsSnapshot, why) &&
                                               db.InsertBright2(id, level, automatic, why)
                                         : db.InsertNormalTimePeriod(id, settings.hoursSnapshot, why) &&
                                               db.InsertBright(id, level, automatic, why);
            // The copy is named after the new id, so its path is known only after InsertList.
            const QString fileName = HistoryCopies::fileName(id);
            copy = QDir(db.tempFolder()).filePath(fileName);
            // The copy's path is recorded before the file itself is saved, and any false here ends
            // the transaction as failed.
            if (!details || !insertSigns() || !db.InserttimeField(id, time, why) ||
                !db.InsertProgram(id, QDir::toNativeSeparators(copy), why))
                return false;
            ProgramFileContext context;
            context.home = m_home;
            // For special programs, the periods snapshot goes into the hours field.
            context.hoursSnapshot = special ? settings.periodsSnapshot : settings.hoursSnapshot;
            context.signChoice = settings.signChoice;
            context.signClass = settings.signClass;
            return ProgramFile::SaveHistoryofProgramData(db.tempFolder(), fileName, *request.store, request.program,
                                                         context, why);
        },
        error);
    if (!written) {
        // A copy without its record would only take the place of a later one.
        if (!copy.isEmpty())
            QFile::remove(copy);
        return false;
    }
    // The id is kept only after the transaction succeeds.
    m_bianhao = id;
    qCDebug(lcStorage) << "Send recorded in the history as" << id;
    return true;
}

bool SendHistory::finish(const TransferReport& report, QString* error)
{
    // With no recorded send there is nothing to finish.
    if (m_bianhao == 0)
        return true;
    HistoryDatabase db(m_home, m_busyTimeoutMs);
    // Cancelled only when a cancel stopped it and no sign failed.
    const HistoryOutcome outcome = report.ok()                                       ? HistoryOutcome::Ok
                                   : report.cancelled() && report.failures.isEmpty() ? HistoryOutcome::Cancelled
                                                                                     : HistoryOutcome::Failed;
    // A cancel after one sign failed counts as Failed. When the database cannot be opened, no
    // outcome is written and the call returns false.
    return db.open(error) && db.InsertOutcome(m_bianhao, outcome, report.summary(), error);
}
