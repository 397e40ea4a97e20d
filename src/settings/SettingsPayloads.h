#pragma once

#include "ProgramStore.h"
#include "SendSettings.h"

#include <QByteArray>

class IniFile;
class QDate;
class SpecialPeriods;
class WorkingHours;

// The settings a send carries, assembled from the brightness code and the
// hours of a program: the editor's windows and crossctl both build them
// here, so the same hours always give the same frames.
namespace SettingsPayloads {

// The normal program carries the working hours with the switch-off and
// switch-on times; the special program its periods in the same slot.
SendSettings assemble(ProgramKind kind, const QByteArray& brightnessCode, const WorkingHours& hours,
                      const SpecialPeriods& periods);

// What the home's configuration holds today for a program: a send that
// shows no windows carries this.
SendSettings fromHome(const IniFile& ini, ProgramKind kind, const QDate& today);

} // namespace SettingsPayloads
