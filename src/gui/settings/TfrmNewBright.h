#pragma once

#include "Brightness.h"
#include "SettingsStepDialog.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

class LinkLabel;
class ProgramStore;
class QPushButton;
class QStackedWidget;
class Tbrightform;

// The brightness window (objectName "frmNewBright"): four pictured buttons,
// automatic and three levels, over the setting held by Tbrightform, and a
// page in the user's language offering a calibration. The send wizard
// shows it modally; "BRIGHTNESS CONTROL" modelessly.
class TfrmNewBright : public SettingsStepDialog
{
    Q_OBJECT
public:
    TfrmNewBright(const QString& iniPath, ProgramStore& store, Tbrightform* setting, QWidget* parent = nullptr);

    // The brightness code of the program being edited: set at once by the
    // four buttons, and from the keys again by "OK"; kept for the rest of
    // the run. Empty until a choice was made.
    QByteArray code() const { return m_code; }

    // The brightness read back when the window last closed, as the history keeps it.
    const Brightness& kept() const;
    // The button showing the selected picture: 0 to 3, -1 for none.
    int highlighted() const { return m_highlighted; }
    QUrl diagnosticUrl() const { return m_url; }

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlight(int index);
    void choose(int index);
    void confirm();
    void showLinks();
    void elide(LinkLabel* label) const;

    QString m_iniPath;
    ProgramStore& m_store;
    Tbrightform* m_setting;
    QByteArray m_code;
    QUrl m_url;
    int m_highlighted = -1;

    QPushButton* m_buttons[4];
    QStackedWidget* m_pages;
    LinkLabel* m_links[4];
    QPushButton* m_ok;
};
