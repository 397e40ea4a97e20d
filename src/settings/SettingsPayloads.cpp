/*
 * Builds SendSettings for one program from a brightness code plus either the working hours or the
 * special periods. It also reads those inputs from the home's configuration when no window
 * supplies them.
 */
#include "SettingsPayloads.h"

#include "Brightness.h"
#include "IniFile.h"
#include "SpecialPeriods.h"
#include "WorkingHours.h"

#include <QDate>

namespace SettingsPayloads {

SendSettings assemble(ProgramKind kind, const QByteArray& brightnessCode, const WorkingHours& hours,
                      const SpecialPeriods& periods)
{
    SendSettings settings;
    settings.brightnessCode = brightnessCode;
    // The special program's periods fill the working-hours slot; its switch-off and switch-on
    // payloads stay empty.
    if (kind == ProgramKind::Special) {
        settings.workingHoursPayload = periods.payload();
    } else {
        settings.workingHoursPayload = hours.workingHoursPayload();
        settings.switchOffPayload = hours.switchOffPayload();
        settings.switchOnPayload = hours.switchOnPayload();
    }
    return settings;
}

SendSettings fromHome(const IniFile& ini, ProgramKind kind, const QDate& today)
{
    // A setting the keys do not name is sent as automatic.
    const QByteArray code = Brightness::code(kind, qMax(0, Brightness::load(ini, kind).index()));
    return assemble(kind, code, WorkingHours::load(ini), SpecialPeriods::load(ini, today));
}

} // namespace SettingsPayloads
