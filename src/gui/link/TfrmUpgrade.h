#pragma once

#include "UpgradeCheck.h"
#include "UpgradeRun.h"
#include "UpgradeSession.h"

#include <QDialog>
#include <functional>

class DeviceList;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class SharedTexts;
class SignLink;
class TfrmDataMonitorWnd;

// The upgrade window (objectName "frmUpgrade"): reads the known signs'
// versions, compares them with a package and loads the package into them.
// After an upgrade that replaces the PC program the editor ends and starts
// the upgrade program with Param.
class TfrmUpgrade : public QDialog
{
    Q_OBJECT
public:
    struct Parts
    {
        SignLink* link = nullptr;
        DeviceList* devices = nullptr;
        QString homeDir;
        const SharedTexts* texts = nullptr;
        TfrmDataMonitorWnd* monitor = nullptr;
        // Finds the transmitter of a sign, on the link given, unless the port was chosen by hand.
        UpgradeSession::Discovery discover;
        // A port for the run's own thread; without one the run goes on `link`, on this thread.
        UpgradeSession::PortFactory ports;
    };
    // The package file the user picks; empty when none.
    using PackageChooser = std::function<QString(QWidget* parent, const QString& folder)>;

    explicit TfrmUpgrade(Parts parts, QWidget* parent = nullptr);

    // The editor ends: a LOAD under way is cancelled and waited for (within a second).
    void endRun();

    bool UpGradeRestar = false;
    QString Param;

    // The data monitor is created after this window.
    void setMonitor(TfrmDataMonitorWnd* monitor) { m_parts.monitor = monitor; }
    void setPackageChooser(PackageChooser chooser) { m_chooser = std::move(chooser); }
    void setWaits(const UpgradeRun::Waits& waits) { m_waits = waits; }
    const QList<UpgradeRow>& rows() const { return m_rows; }
    bool isLoading() const { return m_loading; }
    // Blocks until a run under way has ended and its outcome was shown.
    void waitForLoad() { m_session.waitForFinished(); }

    // "CHECK MY CURRENT VERSION", "UPGRADE MY VERSION ", "LOAD" (or, during
    // the run, its cancellation).
    void btn1Click();
    void btn2Click();
    void btn3Click();

Q_SIGNALS:
    // The package asks for the PC program to be replaced: the editor ends.
    void restartRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showRow(int index);
    void loadFinished(const UpgradeRun::Result& result);
    QString text(const QString& key, const QString& fallback) const;

    Parts m_parts;
    PackageChooser m_chooser;
    UpgradeRun::Waits m_waits;
    QList<UpgradeRow> m_rows;
    QString m_packageFolder;
    bool m_loading = false;
    UpgradeSession m_session;
    QString m_loadCaption;
    QPushButton* m_btn1;
    QPushButton* m_btn2;
    QPushButton* m_btn3;
    QTreeWidget* m_lv1;
    QLineEdit* m_edit1;
    QProgressBar* m_pb1;
};
