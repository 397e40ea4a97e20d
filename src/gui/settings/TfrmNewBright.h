#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class LinkLabel;
class ProgramStore;
class QPushButton;
class QStackedWidget;
class Tbrightform;
struct SendSettings;

// The brightness window (objectName "frmNewBright"): four pictured buttons,
// automatic and three levels, over the setting held by Tbrightform, and a
// page in the user's language offering a calibration. The send wizard
// shows it modally; "BRIGHTNESS CONTROL" modelessly.
class TfrmNewBright : public QDialog
{
    Q_OBJECT
public:
    TfrmNewBright(const QString& iniPath, ProgramStore& store, SendSettings& send, Tbrightform* setting,
                  QWidget* parent = nullptr);

    // The wizard's step: modal; 1 when confirmed with "OK", 0 otherwise.
    int runForSend();
    // "BRIGHTNESS CONTROL": modeless; "OK" then asks for the send.
    void showFromMenu();

    // The button showing the selected picture: 0 to 3, -1 for none.
    int highlighted() const { return m_highlighted; }
    QUrl diagnosticUrl() const { return m_url; }

Q_SIGNALS:
    // Confirmed with the brightness-only send type: the code is to be sent.
    void sendRequested();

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
    SendSettings& m_send;
    Tbrightform* m_setting;
    QUrl m_url;
    int m_highlighted = -1;
    bool m_confirmed = false;

    QPushButton* m_buttons[4];
    QStackedWidget* m_pages;
    LinkLabel* m_links[4];
    QPushButton* m_ok;
};
