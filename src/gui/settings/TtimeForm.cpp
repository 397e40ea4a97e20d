/*
 * Builds and drives the working-hours window: one grid row per day with eight time fields (two
 * periods of four parts each), a hidden non-stop flag per day, a visible master non-stop box, and
 * a switch-off row with four fields of its own. All state lives in a WorkingHours value, m_hours.
 * Picks from TimePickLists and box clicks change m_hours, and showHours then repaints every widget
 * from it. load runs on each show the program asks for, with m_loading keeping the non-stop
 * warning quiet while it runs. validate and Writeini write the file through saveKeys and renew the
 * snapshot the send uses.
 */
#include "TtimeForm.h"

#include "IniFile.h"
#include "SettingsLogging.h"
#include "TfrmNonStopMsg.h"
#include "TimePickLists.h"
#include "Translation.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Indexed by day - 1, so day 1 takes the first name; WorkingHours::kDays must not exceed these
// seven entries.
const char* const kDayNames[] = {"Lundi", "Mardi", "Wercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};

// Only creates and names the field; the caller registers it with a pick list.
QLineEdit* timeField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

// The unnamed separators between the time fields are not translated.
QLabel* separator(const char* text, QWidget* parent)
{
    // The text is used as given, with no lookup.
    return new QLabel(QLatin1String(text), parent);
}

} // namespace

TtimeForm::TtimeForm(const QString& iniPath, SharedTexts& shared, QWidget* parent)
    : SettingsStepDialog(parent)
    , m_iniPath(iniPath)
    , m_shared(shared)
    , m_lists(new TimePickLists(this))
    , m_master(new QCheckBox(QStringLiteral("Non-Stop"), this))
    , m_switchOff(new QCheckBox(QStringLiteral("JE SOUHAITE QUE MA CROIX S'ETEIGNE A"), this))
    , m_offHour(timeField(QStringLiteral("edt1"), this))
    , m_offMinute(timeField(QStringLiteral("edt2"), this))
    , m_onHour(timeField(QStringLiteral("rzdt1"), this))
    , m_onMinute(timeField(QStringLiteral("rzdt2"), this))
    , m_valider(new QPushButton(QStringLiteral("Valider"), this))
    , m_help(new QPushButton(QStringLiteral("?"), this))
{
    setObjectName(QStringLiteral("timeForm"));
    setWindowTitle(QStringLiteral("Heures d'ouverture"));

    // pm1 and pm2 are shared by every day field added after buildDays. Each switch-off field gets
    // a list of its own for its one kind, with null passed for the other kind.
    QMenu* hours = m_lists->addHourList(QStringLiteral("pm1"));
    QMenu* minutes = m_lists->addMinuteList(QStringLiteral("pm2"));
    m_lists->addField(m_offHour, m_lists->addHourList(QStringLiteral("pm3")), nullptr);
    m_lists->addField(m_offMinute, nullptr, m_lists->addMinuteList(QStringLiteral("pm4")));
    m_lists->addField(m_onHour, m_lists->addHourList(QStringLiteral("pm5")), nullptr);
    m_lists->addField(m_onMinute, nullptr, m_lists->addMinuteList(QStringLiteral("pm6")));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    // buildDays must run before the loop below, which reads m_fields; before buildDays every slot
    // is null.
    buildDays(grid);
    for (QLineEdit* field : m_fields)
        m_lists->addField(field, hours, minutes);
    connect(m_lists, &TimePickLists::picked, this, &TtimeForm::onPicked);

    m_master->setObjectName(QStringLiteral("chk_Main_Non_Stop"));
    // clicked, unlike toggled, fires only on a user click and not on setChecked, so load calls
    // onMasterClicked itself when it changes the box.
    connect(m_master, &QCheckBox::clicked, this, &TtimeForm::onMasterClicked);

    m_switchOff->setObjectName(QStringLiteral("chk1"));
    // Also clicked: the setChecked in showHours does not call back into this handler.
    connect(m_switchOff, &QCheckBox::clicked, this, &TtimeForm::onSwitchOffClicked);
    auto* switchOff = new QHBoxLayout;
    switchOff->addWidget(m_switchOff);
    switchOff->addWidget(m_offHour);
    switchOff->addWidget(separator(":", this));
    switchOff->addWidget(m_offMinute);
    auto* onLabel = new QLabel(QStringLiteral("ET SE RALLUME A"), this);
    onLabel->setObjectName(QStringLiteral("Label8"));
    switchOff->addSpacing(12);
    switchOff->addWidget(onLabel);
    switchOff->addWidget(m_onHour);
    switchOff->addWidget(separator(":", this));
    switchOff->addWidget(m_onMinute);
    switchOff->addStretch();

    m_valider->setObjectName(QStringLiteral("Button9"));
    m_valider->setAutoDefault(false);
    m_help->setObjectName(QStringLiteral("btn1"));
    m_help->setToolTip(QStringLiteral("JOUR DE FERMETURE ?"));
    m_help->setAutoDefault(false);
    m_help->setFixedWidth(32);
    connect(m_valider, &QPushButton::clicked, this, &TtimeForm::validate);
    connect(m_help, &QPushButton::clicked, this, &TtimeForm::explain);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_master);
    buttons->addStretch();
    buttons->addWidget(m_help);
    buttons->addWidget(m_valider);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(switchOff);
    layout->addLayout(buttons);
}

void TtimeForm::buildDays(QGridLayout* grid)
{
    // Each period takes seven columns (field, separator, field, separator, field, separator,
    // field) and then a gap column: for period 1 the fields sit at 1 to 7 with the gap at 8, for
    // period 2 at 9 to 15 with the gap at 16, and the flag sits at 17.
    for (int day = 1; day <= WorkingHours::kDays; ++day) {
        auto* name = new QLabel(QLatin1String(kDayNames[day - 1]), this);
        name->setObjectName(QStringLiteral("Label%1").arg(day));
        grid->addWidget(name, day, 0);
        int column = 1;
        for (int period = 1; period <= 2; ++period) {
            for (int part = 0; part < 4; ++part) {
                // fieldNumber maps a day, period and part to the Edit number k; m_fields is
                // indexed by k - 1 here and in showHours and showDayFields.
                const int k = WorkingHours::fieldNumber(day, period, part);
                QLineEdit* field = timeField(QStringLiteral("Edit%1").arg(k), this);
                m_fields[size_t(k - 1)] = field;
                grid->addWidget(field, day, column++);
                // Parts are joined as hh:mm-hh:mm: ":" after part 0, "-" after part 1 and ":"
                // after part 2.
                if (part != 3)
                    grid->addWidget(separator(part == 1 ? "-" : ":", this), day, column++, Qt::AlignCenter);
            }
            grid->setColumnMinimumWidth(column++, 16);
        }
        // The day's own flag is driven by the master box only.
        auto* flag = new QCheckBox(this);
        flag->setObjectName(QStringLiteral("CheckBox%1").arg(day));
        // Hidden, but connected with toggled, so setChecked from showHours also runs onDayFlag.
        flag->setVisible(false);
        m_dayFlags[size_t(day - 1)] = flag;
        connect(flag, &QCheckBox::toggled, this, [this, day](bool on) { onDayFlag(day, on); });
        grid->addWidget(flag, day, column);
    }
}

void TtimeForm::setWarningWindow(TfrmNonStopMsg* warning)
{
    // m_warning is a QPointer, so it becomes null if the warning window is destroyed, and
    // onMasterClicked then skips the warning.
    m_warning = warning;
}

void TtimeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar keeps what it shows.
    if (!event->spontaneous())
        load();
}

void TtimeForm::load()
{
    // Raised until the end of load so that onMasterClicked, when called from here, shows no
    // warning.
    m_loading = true;
    m_hours = WorkingHours::load(IniFile(m_iniPath));
    // The visible box shows Monday's flag; when that changes the box, every
    // day follows it as a click would.
    const bool master = m_hours.nonStop(1);
    // Example: with the box clear and Monday stored as non-stop, the box is ticked and all seven
    // days are made non-stop, overriding their stored flags. If the box already matches Monday,
    // each day keeps its own stored flag.
    if (m_master->isChecked() != master) {
        m_master->setChecked(master);
        onMasterClicked(master);
    }
    showHours();
    // The snapshot comes from the hours as loaded, including any master change made above.
    m_snapshot = m_hours.snapshot();
    m_loading = false;
}

void TtimeForm::showHours()
{
    for (int k = 1; k <= WorkingHours::kFields; ++k)
        m_fields[size_t(k - 1)]->setText(m_hours.field(k));
    for (int day = 1; day <= WorkingHours::kDays; ++day)
        m_dayFlags[size_t(day - 1)]->setChecked(m_hours.nonStop(day)); // a change runs onDayFlag
    // Needed even when no flag changed: the texts are reset above, but the enabled state of the
    // fields is set only here.
    showDayFields();
    m_switchOff->setChecked(m_hours.switchOffEnabled);
    m_offHour->setText(m_hours.switchOffHour);
    m_offMinute->setText(m_hours.switchOffMinute);
    m_onHour->setText(m_hours.switchOnHour);
    m_onMinute->setText(m_hours.switchOnMinute);
    // The four switch-off fields are greyed whenever the switch-off is off.
    for (QLineEdit* field : {m_offHour, m_offMinute, m_onHour, m_onMinute})
        field->setEnabled(m_hours.switchOffEnabled);
}

void TtimeForm::onPicked(QLineEdit* field, int value)
{
    // The four switch-off fields are matched by pointer first; any other field is a day field
    // whose number comes from its name.
    if (field == m_offHour)
        m_hours.pickSwitchOffHour(value);
    else if (field == m_offMinute)
        m_hours.pickSwitchOffMinute(value);
    else if (field == m_onHour)
        m_hours.pickSwitchOnHour(value);
    else if (field == m_onMinute)
        m_hours.pickSwitchOnMinute(value);
    else
        m_hours.pickPeriodValue(TimePickLists::numberOf(field), value);
    // The model may adjust the pick, so every field is redrawn from it.
    showHours();
}

void TtimeForm::onDayFlag(int day, bool on)
{
    // Only the enabled state of the day fields follows here; the texts are left as they are.
    m_hours.setNonStop(day, on);
    showDayFields();
}

void TtimeForm::showDayFields()
{
    // A non-stop day's periods are not sent: its fields rest.
    for (int day = 1; day <= WorkingHours::kDays; ++day) {
        for (int period = 1; period <= 2; ++period) {
            for (int part = 0; part < 4; ++part)
                m_fields[size_t(WorkingHours::fieldNumber(day, period, part) - 1)]->setEnabled(!m_hours.nonStop(day));
        }
    }
}

void TtimeForm::onMasterClicked(bool on)
{
    // Every day gets the master value; showHours then sets each hidden flag to match.
    for (int day = 1; day <= WorkingHours::kDays; ++day)
        m_hours.setNonStop(day, on);
    showHours();
    // Warns only on a user click, never during load, and only while the warning window still
    // exists.
    if (!m_loading && m_warning)
        m_warning->warn(on);
}

void TtimeForm::onSwitchOffClicked(bool on)
{
    // Enables the four switch-off fields through showHours.
    m_hours.switchOffEnabled = on;
    showHours();
}

// A fresh IniFile is opened on each save. On a refused write the error is shown and false is
// returned.
bool TtimeForm::saveKeys()
{
    IniFile ini(m_iniPath);
    QString error;
    if (m_hours.save(ini, &error))
        return true;
    MessageBox::warning(this, windowTitle(), error);
    return false;
}

void TtimeForm::validate()
{
    // A refused write is reported; the send still carries what is shown.
    saveKeys();
    m_snapshot = m_hours.snapshot();
    confirmStep();
}

void TtimeForm::explain()
{
    // The help text is looked up by key in the shared texts, so it follows the chosen language.
    MessageBox::information(this, windowTitle(), m_shared.text(QStringLiteral("AskTimeClose")));
}

bool TtimeForm::Writeini(const QString& timestring)
{
    // Unlike the periods window there is no error text here: any unreadable text counts as "not a
    // snapshot".
    const std::optional<WorkingHours> hours = WorkingHours::fromSnapshot(timestring);
    if (!hours) {
        // Logs the first 40 characters and the full length, not the whole text.
        qCWarning(lcSettings) << "not a working-hours snapshot, nothing restored:" << timestring.left(40) << "length"
                              << timestring.size();
        return false;
    }
    // On success the hours are replaced, redisplayed and saved, and the save's result is returned.
    m_hours = *hours;
    showHours();
    return saveKeys();
}
