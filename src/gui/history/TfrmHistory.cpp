/*
 * A dialog listing the send history read from the home's history database, letting the user
 * reapply a chosen record or clear the history, and carrying out commands from other programs
 * through hidden buttons. Each action opens its own HistoryDatabase and reports failures through
 * warn under the shared "SystemMSG" caption. While a send runs every button is disabled and each
 * action returns at once. A restored record hides the window, emits programRestored for a program
 * record, then reapplyRequested. The list and captions are rebuilt each time the program shows the
 * window.
 */
#include "TfrmHistory.h"

#include "CopyDataCommand.h"
#include "HistoryDatabase.h"
#include "HistoryListModel.h"
#include "Logging.h"
#include "SendHistory.h"
#include "Translation.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TfrmHistory::TfrmHistory(const Home& home, ProgramStore& store, const SharedTexts& texts, QWidget* parent)
    : QDialog(parent)
    , m_home(home)
    , m_store(store)
    , m_texts(texts)
    , m_model(new HistoryListModel(this))
    , m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With autoDefault off, a button does not become the dialog's default when it takes focus.
        b->setAutoDefault(false);
        return b;
    };

    m_grid->setObjectName(QStringLiteral("historyGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Bianhao and ID only tell which record is selected.
    m_grid->setColumnHidden(HistoryListModel::Bianhao, true);
    m_grid->setColumnHidden(HistoryListModel::ID, true);
    m_grid->setColumnWidth(HistoryListModel::Datatime, 150);
    m_grid->setColumnWidth(HistoryListModel::Name, 200);
    m_grid->setColumnWidth(HistoryListModel::Signs, 160);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pageControl"));
    // The tab widget holds no pages and is kept at most 8 pixels high.
    pages->setMaximumHeight(8);

    m_btnBitBtn3 = makeButton("btnBitBtn3", QStringLiteral("Effacer"));
    m_btnBitBtn3->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    m_btn1 = makeButton("btn1", QStringLiteral("Renvoyer"));
    m_btn1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The plain buttons are there for the commands of other programs.
    QPushButton* btnView = makeButton("btnView", QStringLiteral("OK"));
    QPushButton* btnDeteleteAll = makeButton("btnDeteleteAll", QStringLiteral("X"));
    m_button1 = makeButton("Button1", QStringLiteral("当前节目"));
    m_button2 = makeButton("Button2", QStringLiteral("当前普通节目"));
    m_button3 = makeButton("Button3", QStringLiteral("当前特殊节目"));
    // Hidden buttons stay connected and laid out; runCommand presses them with click().
    for (QPushButton* hidden : {btnView, btnDeteleteAll, m_button1, m_button2, m_button3})
        hidden->hide();

    connect(m_btn1, &QPushButton::clicked, this, &TfrmHistory::reapplySelected);
    connect(btnView, &QPushButton::clicked, this, &TfrmHistory::reapplySelected);
    connect(m_btnBitBtn3, &QPushButton::clicked, this, &TfrmHistory::clearHistory);
    connect(btnDeteleteAll, &QPushButton::clicked, this, &TfrmHistory::clearHistory);
    connect(m_button1, &QPushButton::clicked, this, [this] { restoreCurrent(HistoryRestore::Current::Both); });
    connect(m_button2, &QPushButton::clicked, this, [this] { restoreCurrent(HistoryRestore::Current::Normal); });
    connect(m_button3, &QPushButton::clicked, this, [this] { restoreCurrent(HistoryRestore::Current::Special); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnBitBtn3);
    buttons->addStretch(1);
    for (QPushButton* hidden : {btnView, btnDeteleteAll, m_button1, m_button2, m_button3})
        buttons->addWidget(hidden);
    buttons->addWidget(m_btn1);
    layout->addLayout(buttons);
    resize(640, 420);
}

TfrmHistory::~TfrmHistory() = default;

void TfrmHistory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the system, such as a restore from minimised, and keeps the
    // list as it was.
    if (event->spontaneous())
        return;
    m_sysopenHistory.openFlog = false;
    retitle();
    ShowAllList();
    qCInfo(lcShell) << "history window shown";
}

void TfrmHistory::retitle()
{
    HistoryListModel::Texts texts;
    // A missing or empty translation keeps the default of Texts.
    auto text = [this](const char* key, const QString& fallback) {
        const QString value = m_texts.text(QLatin1String(key));
        return value.isEmpty() ? fallback : value;
    };
    texts.time = text("HISTORYTIME", texts.time);
    texts.name = text("HISTORYNAME", texts.name);
    texts.result = text("HISTORYRESULT", texts.result);
    texts.ok = text("HISTORYOK", texts.ok);
    texts.failed = text("HISTORYFAILED", texts.failed);
    texts.unknown = text("HISTORYUNKNOWN", texts.unknown);
    texts.cancelled = text("HISTORYCANCELLED", texts.cancelled);
    texts.signs = text("HISTORYSIGNS", texts.signs);
    m_model->setTexts(texts);
}

void TfrmHistory::warn(const QString& text)
{
    MessageBox::warning(this, m_texts.text(QStringLiteral("SystemMSG")), text);
}

void TfrmHistory::ShowAllList()
{
    HistoryDatabase db(m_home.dir());
    QString error;
    std::optional<QVector<HistoryListRow>> rows;
    if (db.open(&error))
        rows = db.ShowAllList(&error);
    // The database's notice is shown even when the read succeeded; a failed read empties the grid
    // before its error is shown.
    if (!db.notice().isEmpty())
        warn(db.notice());
    if (!rows) {
        m_model->setRows({});
        warn(error);
        return;
    }
    m_model->setRows(std::move(*rows));
    // The first row, the newest, is selected so that reapplying has a record.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void TfrmHistory::setSendRunning(bool running)
{
    m_sendRunning = running;
    // findChildren also finds the hidden buttons, and click() does nothing on a disabled button,
    // so commands from other programs are held back as well.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setEnabled(!running);
}

void TfrmHistory::reapplySelected()
{
    if (m_sendRunning || m_model->rowCount() == 0)
        return;
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    // With no selection the first row is used.
    const int row = selected.isEmpty() ? 0 : selected.first().row();
    const HistoryListRow record = m_model->row(row);
    // A program record replaces the editing program: unsaved work is asked about first.
    const bool program = record.ID == SendHistory::Normal || record.ID == SendHistory::Special;
    const ProgramKind replaced = record.ID == SendHistory::Special ? ProgramKind::Special : ProgramKind::Normal;
    // Without an m_mayReplace callback nothing is asked; a false answer leaves everything as it
    // was.
    if (program && m_mayReplace && !m_mayReplace(replaced))
        return;

    HistoryDatabase db(m_home.dir());
    QString error;
    std::optional<openHistory> restored;
    if (db.open(&error))
        restored = HistoryRestore(db, m_home.dir(), m_store).GetdateFromAccess(record.Bianhao, record.ID, &error);
    if (!restored) {
        // Nothing was changed: the window stays for another choice.
        warn(error);
        return;
    }
    // The restored record is kept for later use by this window.
    m_sysopenHistory = *restored;
    // The window is hidden before the signals, so their handlers run with it out of the way.
    hide();
    if (record.ID == SendHistory::Normal || record.ID == SendHistory::Special)
        Q_EMIT programRestored(restored->program);
    Q_EMIT reapplyRequested(record.ID, restored->serials());
}

void TfrmHistory::clearHistory()
{
    if (m_sendRunning)
        return;
    // No is the default button, so Enter does not clear the history.
    if (MessageBox::question(this, m_texts.text(QStringLiteral("SystemMSG")),
                             m_texts.text(QStringLiteral("HISTORYCLEAR")), QMessageBox::No) != QMessageBox::Yes)
        return;
    HistoryDatabase db(m_home.dir());
    QString error;
    if (!db.open(&error) || !db.clearAll(&error))
        warn(error);
    // The list is reloaded after a failure too, showing what remains.
    ShowAllList();
}

void TfrmHistory::restoreCurrent(HistoryRestore::Current which)
{
    if (m_sendRunning)
        return;
    HistoryDatabase db(m_home.dir());
    QString error;
    const bool restored = db.open(&error) && HistoryRestore(db, m_home.dir(), m_store).restoreCurrent(which, &error);
    // Even a restore that stopped half-way may have emptied a list.
    Q_EMIT programRestored(which == HistoryRestore::Current::Special ? ProgramKind::Special : ProgramKind::Normal);
    if (!restored) {
        warn(error);
        return;
    }
    hide();
}

void TfrmHistory::showIfHidden()
{
    if (isHidden())
        show();
}

void TfrmHistory::showAndRaise()
{
    showIfHidden();
    // Clears only the minimised state, keeping maximised or full-screen as it was.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TfrmHistory::runCommand(const CopyDataCommand& command)
{
    switch (command.kind) {
    case CopyDataCommand::ProgramShow:
        showIfHidden();
        // Pressing the button runs the same slot as a user's click, with its send-running check.
        m_button1->click();
        break;
    case CopyDataCommand::CurrenShow:
        showIfHidden();
        // Number 0 restores the normal program and 1 the special one; any other number only shows
        // the window.
        if (command.number == 0)
            m_button2->click();
        else if (command.number == 1)
            m_button3->click();
        break;
    case CopyDataCommand::HistoryShow:
        showAndRaise();
        break;
    case CopyDataCommand::None:
        break;
    }
}
