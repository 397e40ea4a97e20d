/*
 * Builds the two-step upgrade dialog. Step one asks every known sign for its version over the
 * link. Step two opens a chosen package and compares each row with it, and LOAD hands the rows,
 * waits and port choice to an UpgradeSession. m_rows and the tree's top-level items share their
 * index positions, and showEvent rebuilds both from the device list unless a run is under way.
 * While m_loading is set, the first two buttons do nothing, and LOAD, closing and Escape cancel
 * the session instead. loadFinished restores the buttons, reports the outcome and, on Restart,
 * sets Param and UpGradeRestar and emits restartRequested.
 */
#include "TfrmUpgrade.h"

#include "DeviceList.h"
#include "PackageCheck.h"
#include "SignLink.h"
#include "Translation.h"
#include "UpgradePackage.h"
#include "link/TfrmDataMonitorWnd.h"
#include "widgets/MessageBox.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmUpgrade::TfrmUpgrade(Parts parts, QWidget* parent)
    : QDialog(parent)
    , m_parts(std::move(parts))
    , m_btn1(new QPushButton(QStringLiteral("CHECK MY CURRENT VERSION")))
    , m_btn2(new QPushButton(QStringLiteral("UPGRADE MY VERSION ")))
    , m_btn3(new QPushButton(QStringLiteral("LOAD")))
    , m_lv1(new QTreeWidget)
    , m_edit1(new QLineEdit)
    , m_pb1(new QProgressBar)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("UpGrade"));
    // The default chooser opens a file dialog in the given folder, filtered to *.cross.
    // setPackageChooser replaces it, for example with one that returns a fixed path.
    m_chooser = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QString(), folder, QStringLiteral("*.cross"));
    };

    m_btn1->setObjectName(QStringLiteral("btn1"));
    m_btn2->setObjectName(QStringLiteral("btn2"));
    m_btn3->setObjectName(QStringLiteral("btn3"));
    m_lv1->setObjectName(QStringLiteral("lv1"));
    m_lv1->setHeaderLabels({QStringLiteral("CROSS"), QStringLiteral("VERSION"), QStringLiteral("UPGRADE"),
                            QStringLiteral("Compatibility ")});
    m_lv1->setRootIsDecorated(false);
    m_lv1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    m_edit1->setReadOnly(true);
    m_pb1->setObjectName(QStringLiteral("pb1"));
    m_pb1->setRange(0, 100);

    auto* step1 = new QGroupBox(QStringLiteral("Step1"));
    step1->setObjectName(QStringLiteral("GroupBox1"));
    auto* step1Layout = new QVBoxLayout(step1);
    step1Layout->addWidget(m_btn1);
    step1Layout->addWidget(m_lv1);
    auto* step2 = new QGroupBox(QStringLiteral("Step2"));
    step2->setObjectName(QStringLiteral("GroupBox2"));
    auto* step2Layout = new QHBoxLayout(step2);
    step2Layout->addWidget(m_btn2);
    step2Layout->addWidget(m_edit1, 1);
    step2Layout->addWidget(m_btn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(step1);
    layout->addWidget(step2);
    layout->addWidget(m_pb1);
    resize(600, 420);

    connect(m_btn1, &QPushButton::clicked, this, &TfrmUpgrade::btn1Click);
    connect(m_btn2, &QPushButton::clicked, this, &TfrmUpgrade::btn2Click);
    connect(m_btn3, &QPushButton::clicked, this, &TfrmUpgrade::btn3Click);
    // LOAD is enabled only when a path is shown and a package folder has been opened. btn2Click
    // clears the folder before setting the text, so this keeps LOAD off until the package is
    // accepted.
    connect(m_edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_btn3->setEnabled(!text.isEmpty() && !m_packageFolder.isEmpty()); });

    // The run on its own thread tells the window through queued signals.
    connect(&m_session, &UpgradeSession::progressChanged, m_pb1, &QProgressBar::setValue);
    // The lambda reads m_parts.monitor on each frame, so a monitor given later through setMonitor
    // still receives frames. Without a monitor, frames are dropped.
    connect(&m_session, &UpgradeSession::frameSent, this, [this](int command, const QByteArray& frame) {
        if (m_parts.monitor)
            m_parts.monitor->addFrame(quint8(command), frame);
    });
    // On each sign reached, a hidden monitor is placed under this window and shown, then focus
    // returns to this window.
    connect(&m_session, &UpgradeSession::signReached, this, [this](int) {
        TfrmDataMonitorWnd* monitor = m_parts.monitor;
        if (monitor && monitor->isHidden()) {
            monitor->placeUnder(this);
            monitor->show();
        }
        activateWindow();
    });
    connect(&m_session, &UpgradeSession::finished, this, &TfrmUpgrade::loadFinished);
    // Each sign's transmitter is found before its blocks, on the run's own link.
    m_session.setDiscovery(m_parts.discover);
}

QString TfrmUpgrade::text(const QString& key, const QString& fallback) const
{
    // Without a texts object, or when the key's translation is empty, the caller's fallback is
    // used.
    const QString translated = m_parts.texts ? m_parts.texts->text(key) : QString();
    return translated.isEmpty() ? fallback : translated;
}

void TfrmUpgrade::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show during a run leaves the rows, package folder and buttons alone. loadFinished still
    // reads m_packageFolder to name the package.
    if (m_loading)
        return;
    UpGradeRestar = false;
    m_rows.clear();
    m_lv1->clear();
    m_pb1->setValue(0);
    m_packageFolder.clear();
    m_edit1->clear();
    m_btn2->setEnabled(false);
    m_btn3->setEnabled(false);
    // Without a device list the tree stays empty and LOAD has no rows to send.
    if (!m_parts.devices)
        return;
    // Each serial adds one row and one tree item in the same order, so row i and item i describe
    // the same sign.
    for (const QString& serial : m_parts.devices->serials()) {
        UpgradeRow row;
        row.serial = serial;
        m_rows << row;
        m_lv1->addTopLevelItem(new QTreeWidgetItem(QStringList{serial}));
    }
}

void TfrmUpgrade::showRow(int index)
{
    // The index must be valid in m_rows. Its tree item sits at the same position because showEvent
    // adds both together.
    const UpgradeRow& row = m_rows.at(index);
    QTreeWidgetItem* item = m_lv1->topLevelItem(index);
    item->setText(1, row.version);
    item->setText(2, row.upgrade);
    item->setText(3, row.compatibility);
}

void TfrmUpgrade::btn1Click()
{
    if (m_loading || !m_parts.link)
        return;
    bool answered = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        // The transmitter is looked up before each query, so every sign is asked on the port it
        // hangs on.
        if (m_parts.discover)
            m_parts.discover(m_rows.at(i).serial, *m_parts.link);
        UpgradeCheck::queryVersion(*m_parts.link, &m_rows[i]);
        // One answer is enough to enable step two. With three signs where only the second answers,
        // the upgrade button is still enabled.
        answered = answered || m_rows.at(i).answered;
        showRow(i);
    }
    if (answered)
        m_btn2->setEnabled(true);
}

void TfrmUpgrade::btn2Click()
{
    if (m_loading)
        return;
    const QString path = m_chooser(this, m_parts.homeDir);
    if (path.isEmpty())
        return;
    m_packageFolder.clear();
    m_edit1->setText(path);
    PackageCheck::Judgement judgement;
    m_packageFolder = PackageCheck::open(path, QDir(m_parts.homeDir).filePath(QStringLiteral("UpGrade")), &judgement);
    if (m_packageFolder.isEmpty()) {
        m_edit1->clear();
        // An empty package gets the translated empty-package text plus the path in native
        // separators. Any other verdict shows the judgement's own message.
        const QString message = judgement.verdict == PackageCheck::Verdict::Empty
                                    ? text(PackageCheck::emptyMessageKey(), PackageCheck::emptyMessage()) +
                                          QStringLiteral("\n\n") + QDir::toNativeSeparators(path)
                                    : judgement.message;
        MessageBox::warning(this, text(QStringLiteral("SystemMSG"), windowTitle()), message);
        return;
    }
    QString error;
    // LOAD is enabled before the comparisons. If a row fails to compare, the loop stops there,
    // LOAD stays enabled, and later rows keep their earlier text.
    m_btn3->setEnabled(true);
    const UpgradePackage package(m_packageFolder);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!UpgradeCheck::compare(&m_rows[i], package, &error)) {
            MessageBox::warning(this, text(QStringLiteral("SystemMSG"), windowTitle()), error);
            return;
        }
        showRow(i);
    }
}

void TfrmUpgrade::btn3Click()
{
    // During a run the LOAD button acts as Cancel.
    if (m_loading) {
        m_session.cancel();
        return;
    }
    if (m_packageFolder.isEmpty() || !m_parts.link)
        return;
    m_loading = true;
    m_btn1->setEnabled(false);
    m_btn2->setEnabled(false);
    // The caption as translated, back once the run is over.
    m_loadCaption = m_btn3->text();
    m_btn3->setText(text(QStringLiteral("UpgradeCancel"), QStringLiteral("CANCEL")));

    UpgradeSession::Request request;
    request.homeDir = m_parts.homeDir;
    request.packageFolder = m_packageFolder;
    // The request carries its own copy of the rows and waits, so the window's rows are not touched
    // by the run.
    request.rows = m_rows;
    request.waits = m_waits;
    request.port = m_parts.link->portChoice();
    request.lockFolder = m_parts.link->lockFolder();
    request.commandText = m_parts.link->commandText();
    // With a port factory the run goes on its own thread and its result arrives through the
    // finished signal. Without one, run blocks here and its result goes straight to loadFinished.
    if (m_parts.ports) {
        m_session.start(std::move(request), m_parts.ports);
        return;
    }
    // No port of its own to be had: the run goes on the window's link, here.
    loadFinished(m_session.run(*m_parts.link, request));
}

void TfrmUpgrade::loadFinished(const UpgradeRun::Result& result)
{
    TfrmDataMonitorWnd* monitor = m_parts.monitor;
    m_loading = false;
    // This brings back the caption saved in btn3Click before it was switched to Cancel.
    m_btn3->setText(m_loadCaption);
    m_btn1->setEnabled(true);
    m_btn2->setEnabled(true);
    if (monitor) {
        for (const QString& warning : result.warnings)
            monitor->addLine(warning);
        if (!result.error.isEmpty())
            monitor->addLine(result.error);
    }
    // Each outcome has its own message key with an untranslated fallback. A run error is appended
    // after a blank line and is also written to the monitor.
    QString message = text(UpgradeRun::messageKey(result.outcome), UpgradeRun::message(result.outcome));
    if (!result.error.isEmpty())
        message += QStringLiteral("\n\n") + result.error;
    MessageBox::information(this, text(QStringLiteral("SystemMSG"), windowTitle()), message);
    if (result.outcome == UpgradeRun::Outcome::Restart) {
        // Param takes the name of the package just loaded, which is read again from its folder.
        Param = UpgradePackage(m_packageFolder).name();
        UpGradeRestar = true;
        Q_EMIT restartRequested();
    }
}

void TfrmUpgrade::endRun()
{
    // With no run under way there is nothing to cancel or wait for.
    if (!m_session.isRunning())
        return;
    m_session.cancel();
    // Cancel comes first, so waitForFinished only waits for the run to wind down.
    m_session.waitForFinished();
}

void TfrmUpgrade::closeEvent(QCloseEvent* event)
{
    // The run ends first, within a second; the window closes once it has.
    if (m_loading) {
        m_session.cancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmUpgrade::reject()
{
    // Escape or any other reject during a run only cancels it. The dialog stays open until
    // loadFinished has run.
    if (m_loading) {
        m_session.cancel();
        return;
    }
    QDialog::reject();
}
