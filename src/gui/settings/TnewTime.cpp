/*
 * Builds and drives the special-periods window: one grid row per period, each with a start and an
 * end entry made of a date picker and two time fields, all mirroring a SpecialPeriods value held
 * in m_periods. Every user change (a date, a list pick, a row box) goes into m_periods first, and
 * then showPeriods rewrites every widget from it, so the widgets never hold state of their own.
 * m_showing is raised during that rewrite so the widgets' change signals are not taken as new
 * picks. load reads the ini file on each show the program asks for. validate and Writeini write
 * the file through saveKeys and keep m_snapshot as the text the send uses.
 */
#include "TnewTime.h"

#include "IniFile.h"
#include "SettingsLogging.h"
#include "TimePickLists.h"
#include "widgets/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// An empty `today` falls back to the system date. The initialiser list relies on declaration
// order: m_today is declared before m_periods, whose starting value is built from m_today().
TnewTime::TnewTime(const QString& iniPath, std::function<QDate()> today, QWidget* parent)
    : SettingsStepDialog(parent)
    , m_iniPath(iniPath)
    , m_today(today ? std::move(today) : [] { return QDate::currentDate(); })
    , m_lists(new TimePickLists(this))
    , m_periods(m_today())
    , m_valider(new QPushButton(QStringLiteral("VALIDER"), this))
{
    setObjectName(QStringLiteral("newTime"));
    setWindowTitle(QStringLiteral("Périodes spéciales"));

    auto* heading =
        new QLabel(QStringLiteral("NON STOP : HEURE DE DEBUT PREMIER JOUR : HH:MM HEURE DE FIN DERNIER JOUR "), this);
    heading->setObjectName(QStringLiteral("lbl1"));

    QMenu* hours = m_lists->addHourList(QStringLiteral("pm1"));
    QMenu* minutes = m_lists->addMinuteList(QStringLiteral("pm2"));
    auto* grid = new QGridLayout;
    // Entries alternate start and end, two per row: entry 1 gives row 1, column 0, start; entry 2
    // gives row (2+1)/2 = 1, column 6, end; entry 3 gives row 2, start.
    for (int entry = 1; entry <= SpecialPeriods::kEntries; ++entry) {
        const int row = (entry + 1) / 2;
        const bool start = entry % 2 == 1;
        const int column = start ? 0 : 6;
        auto* caption = new QLabel(start ? QStringLiteral("DATE DEBUT:") : QStringLiteral("DATE FIN:"), this);
        caption->setObjectName(QStringLiteral("Label%1").arg(entry));
        auto* picker = new QDateEdit(this);
        picker->setObjectName(QStringLiteral("DateTimePicker%1").arg(entry));
        picker->setDisplayFormat(QString::fromLatin1(SpecialPeriods::kDateFormat));
        picker->setCalendarPopup(true);
        // A typed date counts once complete, not at every digit.
        picker->setKeyboardTracking(false);
        // m_pickers is indexed by entry - 1, the same index showPeriods uses to find the picker
        // again.
        m_pickers[size_t(entry - 1)] = picker;
        // The lambda captures the entry number, so one handler serves every picker and still knows
        // which one changed.
        connect(picker, &QDateEdit::dateChanged, this,
                [this, entry](const QDate& date) { onDateChanged(entry, date); });
        grid->addWidget(caption, row, column);
        grid->addWidget(picker, row, column + 1);
        for (int part = 0; part < 2; ++part) {
            // Field numbers run two per entry: entry 1 gives Edit1 and Edit2, entry 3 gives Edit5
            // and Edit6. Part 0 goes at column + 2, left of the colon at column + 3, and part 1
            // goes at column + 4, right of it.
            const int n = 2 * entry - 1 + part;
            auto* field = new QLineEdit(this);
            field->setObjectName(QStringLiteral("Edit%1").arg(n));
            m_lists->addField(field, hours, minutes);
            m_fields[size_t(n - 1)] = field;
            grid->addWidget(field, row, column + 2 + 2 * part);
        }
        grid->addWidget(new QLabel(QStringLiteral(":"), this), row, column + 3);
        // Only end entries carry a box, so there is one box per row, named chk1, chk2 … after its
        // row.
        if (!start) {
            auto* box = new QCheckBox(QStringLiteral("DESACTIVER"), this);
            box->setObjectName(QStringLiteral("chk%1").arg(row));
            m_rowBoxes[size_t(row - 1)] = box;
            connect(box, &QCheckBox::toggled, this, [this, row](bool disabled) {
                // showPeriods calls setChecked on these boxes, which emits toggled; without this
                // check the redisplay would write the row state back into the model.
                if (m_showing)
                    return;
                m_periods.setRowDisabled(row, disabled);
                showPeriods();
            });
            grid->addWidget(box, row, 12);
        }
    }
    // Column 5 is the gap between the start block (columns 0 to 4) and the end block (columns 6 to
    // 10).
    grid->setColumnMinimumWidth(5, 16);
    connect(m_lists, &TimePickLists::picked, this, &TnewTime::onPicked);

    m_valider->setObjectName(QStringLiteral("Button1"));
    // With auto-default off, a focused VALIDER does not become the dialog's default button, so
    // Enter does not trigger it.
    m_valider->setAutoDefault(false);
    connect(m_valider, &QPushButton::clicked, this, &TnewTime::validate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(m_valider, 0, Qt::AlignRight);
    // The first display uses periods built from today's date only; the ini values arrive with load
    // at the first show.
    showPeriods();
}

void TnewTime::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore from the task
    // bar; only a show the program asks for reloads, so a restored window keeps picks that are not
    // yet saved.
    if (!event->spontaneous())
        load();
}

void TnewTime::load()
{
    QString error;
    // The current periods go in as the starting point, and the result replaces them even when an
    // error is set; showPeriods runs before the warning, so the window shows what was read up to
    // the error.
    m_periods = SpecialPeriods::load(IniFile(m_iniPath), m_today(), m_periods, &error);
    showPeriods();
    if (!error.isEmpty()) {
        // The loading stops at the bad date; the rest shows what it showed.
        qCWarning(lcSettings) << "special periods of" << m_iniPath << "hold a date that is not" << error;
        MessageBox::warning(this, windowTitle(), error);
        return;
    }
    // The snapshot is renewed only after a clean load; after an error the previous snapshot stays.
    m_snapshot = m_periods.snapshot();
}

void TnewTime::showPeriods()
{
    // Held for the whole rewrite: every setDate and setChecked below emits a change signal that
    // onDateChanged and the row-box lambda must ignore.
    m_showing = true;
    for (int entry = 1; entry <= SpecialPeriods::kEntries; ++entry) {
        const int row = (entry + 1) / 2;
        // A disabled row greys its picker and both of its time fields.
        const bool enabled = !m_periods.rowDisabled(row);
        QDateEdit* picker = m_pickers[size_t(entry - 1)];
        picker->setDate(m_periods.entry(entry).date);
        picker->setEnabled(enabled);
        // Entry 2 covers fields 3 and 4, entry 3 covers fields 5 and 6, matching the numbering
        // used in the constructor.
        for (int n = 2 * entry - 1; n <= 2 * entry; ++n) {
            m_fields[size_t(n - 1)]->setText(m_periods.field(n));
            m_fields[size_t(n - 1)]->setEnabled(enabled);
        }
    }
    // The null check skips any row slot that the value-initialised array left empty.
    for (int row = 1; row <= SpecialPeriods::kRows; ++row) {
        if (QCheckBox* box = m_rowBoxes[size_t(row - 1)])
            box->setChecked(m_periods.rowDisabled(row));
    }
    m_showing = false;
}

void TnewTime::onDateChanged(int entry, const QDate& date)
{
    // Dates set by showPeriods itself are not picks.
    if (m_showing)
        return;
    m_periods.pickDate(entry, date);
    // The model may correct the pick, so the redisplay shows the corrected value rather than the
    // one typed.
    showPeriods();
}

void TnewTime::onPicked(QLineEdit* field, int value)
{
    // The field's number comes from its name (Edit6 gives 6); the value is padded to two digits,
    // so 5 becomes "05".
    m_periods.pickField(TimePickLists::numberOf(field), QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    showPeriods();
}

// A fresh IniFile is opened on each save. On a refused write the error is shown and false is
// returned.
bool TnewTime::saveKeys()
{
    IniFile ini(m_iniPath);
    QString error;
    if (m_periods.save(ini, &error))
        return true;
    MessageBox::warning(this, windowTitle(), error);
    return false;
}

void TnewTime::validate()
{
    // The snapshot is taken from the periods shown whether or not the write succeeded; then the
    // step is confirmed.
    saveKeys();
    m_snapshot = m_periods.snapshot();
    confirmStep();
}

bool TnewTime::Writeini(const QString& timestring)
{
    QString error;
    // No periods with an empty error means the text is not a snapshot at all; no periods with an
    // error means a snapshot that could not be read.
    const std::optional<SpecialPeriods> periods = SpecialPeriods::fromSnapshot(timestring, &error);
    if (!periods) {
        if (error.isEmpty()) {
            // Only the first 40 characters are logged.
            qCDebug(lcSettings) << "no special-period snapshot to restore:" << timestring.left(40);
            return false;
        }
        qCWarning(lcSettings) << "special-period snapshot not readable, nothing restored:" << timestring;
        MessageBox::warning(this, windowTitle(), error);
        return false;
    }
    // On success the periods are replaced, redisplayed and saved, and the save's result is
    // returned.
    m_periods = *periods;
    showPeriods();
    return saveKeys();
}
