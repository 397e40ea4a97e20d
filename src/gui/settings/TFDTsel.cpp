/*
 * Edits an item's date window in a dialog with two calendars for the first and last day, four
 * read-only time fields filled from shared hour and minute pick lists, and a non-stop choice held
 * both by a radio group and a hidden check box. Every user change goes into m_editor, and
 * showEditor() then copies all of the editor's values back into the controls. While it does so,
 * m_showing is set, so the change signals those updates raise do not reach the editor again.
 * editItem() loads the editor, runs the dialog modally and writes the caption only on OK.
 * cancelItem() removes the window without showing anything.
 */
#include "TFDTsel.h"

#include "ProgramStore.h"
#include "TimePickLists.h"
#include "widgets/RadioGroup.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFDTsel::TFDTsel(std::function<QDate()> today, QWidget* parent)
    : QDialog(parent)
    , m_today(today ? std::move(today) : [] { return QDate::currentDate(); })
    , m_lists(new TimePickLists(this))
    , m_cal1(new QCalendarWidget(this))
    , m_cal2(new QCalendarWidget(this))
    , m_edt1(new QLineEdit(this))
    , m_edt2(new QLineEdit(this))
    , m_rg1(new RadioGroup(QStringLiteral("rg1"), {QStringLiteral("one"), QStringLiteral("two")}, this, Qt::Horizontal))
    , m_nonStop(new QCheckBox(QStringLiteral("NON-STOP"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("FDTsel"));
    setWindowTitle(QStringLiteral("Date et heure"));

    auto* from = new QLabel(QStringLiteral("From:"), this);
    from->setObjectName(QStringLiteral("Label1"));
    auto* to = new QLabel(QStringLiteral("To:"), this);
    to->setObjectName(QStringLiteral("Label2"));
    m_cal1->setObjectName(QStringLiteral("cal1"));
    m_cal2->setObjectName(QStringLiteral("cal2"));
    for (QLineEdit* date : {m_edt1, m_edt2}) {
        date->setReadOnly(true);
        // Read-only: the date texts come only from the editor, through showEditor().
        date->setProperty("crossLiteral", true);
    }
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_edt2->setObjectName(QStringLiteral("edt2"));
    // A selection made by showEditor() itself is ignored; a user click goes to the editor, and
    // then every control is redrawn from the editor's state.
    connect(m_cal1, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_showing)
            return;
        m_editor.clickFrom(m_cal1->selectedDate());
        showEditor();
    });
    connect(m_cal2, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_showing)
            return;
        m_editor.clickTo(m_cal2->selectedDate());
        showEditor();
    });

    // One hour menu and one minute menu serve all four fields; TimePickLists picks the menu from
    // the field's number.
    QMenu* hours = m_lists->addHourList(QStringLiteral("pm1"));
    QMenu* minutes = m_lists->addMinuteList(QStringLiteral("pm2"));
    auto* times = new QHBoxLayout;
    // Edit1 to Edit4 are start hour, start minute, end hour and end minute; the separators give
    // "hh:mm-hh:mm", with ":" after fields 1 and 3 and "-" after field 2.
    for (int i = 0; i < 4; ++i) {
        m_time[i] = new QLineEdit(this);
        m_time[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        m_lists->addField(m_time[i], hours, minutes);
        times->addWidget(m_time[i]);
        if (i != 3)
            times->addWidget(new QLabel(i == 1 ? QStringLiteral("-") : QStringLiteral(":"), this));
    }
    times->addStretch();
    connect(m_lists, &TimePickLists::picked, this, &TFDTsel::onPicked);

    // The hidden box mirrors the choice; both set the non-stop flag.
    m_nonStop->setObjectName(QStringLiteral("CheckBox1"));
    m_nonStop->setVisible(false);
    // Only user changes are forwarded; index 1 checks the box, and the box's toggled handler
    // updates the editor, and only when its state really changes.
    connect(m_rg1, &RadioGroup::itemIndexChanged, this, [this](int index) {
        if (!m_showing)
            m_nonStop->setChecked(index == 1);
    });
    connect(m_nonStop, &QCheckBox::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        m_editor.setNonStop(on);
        showEditor();
    });

    m_ok->setObjectName(QStringLiteral("Button1"));
    m_cancel->setObjectName(QStringLiteral("Button2"));
    // Neither button becomes the default when it takes focus.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(from, 0, 0);
    grid->addWidget(to, 0, 1);
    grid->addWidget(m_cal1, 1, 0);
    grid->addWidget(m_cal2, 1, 1);
    grid->addWidget(m_edt1, 2, 0);
    grid->addWidget(m_edt2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_nonStop);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(times);
    layout->addWidget(m_rg1);
    layout->addLayout(buttons);
}

bool TFDTsel::editItem(ProgramStore& store, ProgramKind kind, int item)
{
    ProgramListModel& list = store.list(kind);
    // Only committed items can be edited; an index outside them returns false without showing the
    // dialog.
    if (item < 0 || item >= list.committedCount())
        return false;
    // The editor is loaded before the controls are filled, so the dialog opens on the stored
    // values.
    m_editor.load(store.dateWindows(), item, m_today());
    showEditor();
    // Cancel or closing the window discards the editor's changes, because nothing below runs.
    if (exec() != QDialog::Accepted)
        return false;
    // apply() gets the old caption and returns the one that replaces it; dateWindowEdited() then
    // notifies the store for this item.
    list.setCaption(item, m_editor.apply(store.dateWindows(), item, list.caption(item)));
    store.dateWindowEdited(item);
    return true;
}

void TFDTsel::cancelItem(ProgramStore& store, ProgramKind kind, int item)
{
    ProgramListModel& list = store.list(kind);
    if (item < 0 || item >= list.committedCount())
        return;
    // Static, with no dialog needed: the same range check, and remove() returns the caption to
    // keep.
    list.setCaption(item, DateWindowEditor::remove(store.dateWindows(), item, list.caption(item)));
    store.dateWindowEdited(item);
}

void TFDTsel::showEditor()
{
    // Each setter below may emit a change signal; without the flag, the handlers would feed the
    // shown values back into the editor.
    m_showing = true;
    // The calendars show the window's days, also after a refused end day.
    m_cal1->setSelectedDate(m_editor.from);
    m_cal2->setSelectedDate(m_editor.to);
    m_edt1->setText(m_editor.fromText);
    m_edt2->setText(m_editor.toText);
    m_time[0]->setText(m_editor.startHour);
    m_time[1]->setText(m_editor.startMinute);
    m_time[2]->setText(m_editor.endHour);
    m_time[3]->setText(m_editor.endMinute);
    m_nonStop->setChecked(m_editor.nonStop);
    // Both non-stop controls are set, so the hidden box and the radio group stay in step.
    m_rg1->setItemIndex(m_editor.nonStop ? 1 : 0);
    m_showing = false;
}

void TFDTsel::onPicked(QLineEdit* field, int value)
{
    // The field's trailing number selects the editor field (Edit3 gives 3), and the value is
    // padded to two digits, so 5 becomes "05".
    const int number = TimePickLists::numberOf(field);
    m_editor.setTime(DateWindowEditor::Field(number), QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    showEditor();
}
