/*
 * A modal dialog showing SignChoice's items as a checklist of serials, with a question on playing
 * them in step. choose() fills SignChoice from the device list or a history send, refresh()
 * mirrors it into the widgets, and each tick by the user is written back to SignChoice before
 * refreshing again. OK passes the answer to SignChoice::confirm; every other way out sets
 * cancelMark. m_devices is set only while choose() runs its exec loop.
 */
#include "TFRegeditShow.h"

#include "DeviceList.h"
#include "SignChoice.h"
#include "widgets/MessageBox.h"
#include "widgets/RadioGroup.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFRegeditShow::TFRegeditShow(SignChoice& choice, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_choice(choice)
    , m_list(new QListWidget(this))
    , m_group(new QGroupBox(QStringLiteral("Synchronization"), this))
    , m_question(new QLabel(
          QStringLiteral("YOU HAVE CHOSEN MORE THAN ONE CROSS ,WOULD YOU WANT TO SYNCHRONIZE THEM?  "), m_group))
    , m_rg1(
          new RadioGroup(QStringLiteral("rg1"), {QStringLiteral("yes"), QStringLiteral("no")}, m_group, Qt::Horizontal))
    , m_edt1(new QLineEdit(m_group))
    , m_lbl3(new QLabel(QStringLiteral("(master)"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("FRegeditShow"));
    setWindowTitle(QStringLiteral("Enseignes"));
    setModal(true);

    auto* title = new QLabel(QStringLiteral("SELECT THE CROSSES:"), this);
    title->setObjectName(QStringLiteral("lbl1"));
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_list->setProperty("crossLiteral", true); // serial numbers
    m_group->setObjectName(QStringLiteral("grpSynchronization"));
    m_question->setObjectName(QStringLiteral("lbl2"));
    m_question->setWordWrap(true);
    m_edt1->setObjectName(QStringLiteral("edt1"));
    m_edt1->setReadOnly(true);
    m_edt1->setFrame(false);
    m_lbl3->setObjectName(QStringLiteral("lbl3"));
    m_lbl3->setVisible(false);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);

    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_question);
    groupLayout->addWidget(m_rg1);
    groupLayout->addWidget(m_edt1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_group);
    layout->addWidget(m_lbl3);
    layout->addWidget(m_ok);
    resize(360, 420);

    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // setCheckState in refresh fires itemChanged; m_refreshing keeps those changes from being
        // fed back as ticks.
        if (m_refreshing)
            return;
        m_choice.setTicked(m_list->row(item), item->checkState() == Qt::Checked);
        // SignChoice may change other ticks or the sync state in response, so the whole list is
        // refreshed.
        refresh();
    });
    // The master field shows only while "yes" is picked.
    connect(m_rg1, &RadioGroup::itemIndexChanged, this, [this](int index) { m_edt1->setVisible(index == 0); });
    connect(m_ok, &QPushButton::clicked, this, &TFRegeditShow::onOk);
}

bool TFRegeditShow::choose(DeviceList& devices, const QStringList& fromHistory)
{
    m_devices = &devices;
    m_choice.cancelMark = false;
    // For a normal choice each serial is checked with devices.isUsing; a history send shows its
    // own list instead.
    if (fromHistory.isEmpty())
        m_choice.show(devices.serials(), [&devices](const QString& serial) { return devices.isUsing(serial); });
    else
        m_choice.showForHistory(fromHistory);
    refresh();
    const bool confirmed = exec() == QDialog::Accepted;
    m_devices = nullptr;
    return confirmed;
}

void TFRegeditShow::refresh()
{
    m_refreshing = true;
    // Rows are recreated only when their number differs from SignChoice's items; the check states
    // below are set on every refresh.
    if (m_list->count() != m_choice.items.size()) {
        m_list->clear();
        for (const SignChoice::Item& item : std::as_const(m_choice.items)) {
            auto* row = new QListWidgetItem(item.serial, m_list);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < m_choice.items.size(); ++i)
        m_list->item(i)->setCheckState(m_choice.items.at(i).ticked ? Qt::Checked : Qt::Unchecked);
    if (m_choice.selected >= 0 && m_choice.selected < m_list->count())
        m_list->setCurrentRow(m_choice.selected);
    m_refreshing = false;

    // Each refresh sets the question back to "no" and hides the master field, so ticking a sign
    // drops an earlier "yes".
    m_rg1->setItemIndex(1);
    const bool possible = m_choice.syncPossible;
    for (QWidget* w : {static_cast<QWidget*>(m_group), static_cast<QWidget*>(m_question), static_cast<QWidget*>(m_rg1),
                       static_cast<QWidget*>(m_edt1)})
        w->setEnabled(possible);
    // The field reads the master serial, a space, then lbl3's text, e.g. "<serial> (master)"; lbl3
    // stays hidden and only supplies that suffix, so it can be translated.
    m_edt1->setText(possible ? m_choice.masterSerial + QLatin1Char(' ') + m_lbl3->text() : QString());
    m_edt1->setVisible(false);
}

void TFRegeditShow::onOk()
{
    QString error;
    // A failed confirm shows its message, yet the window still closes as accepted.
    if (!m_choice.confirm(m_rg1->itemIndex() == 0, m_devices, &error))
        MessageBox::warning(this, windowTitle(), error);
    accept();
}

void TFRegeditShow::reject()
{
    // Any way out but OK cancels the send.
    m_choice.cancelMark = true;
    QDialog::reject();
}
