#pragma once

#include "Home.h"

#include <QDialog>
#include <QList>

class LanguagePanel;
class Panel;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class SharedTexts;

// The status window of the exchanges with the signs (objectName
// "formerror"): the status text, the progress and, after a failure, the
// troubleshooting panel in the user's language. Callers drive it around their
// exchanges; it closes only while StatusClosable is set.
class Tformerror : public QDialog
{
    Q_OBJECT
public:
    Tformerror(const Home& home, const SharedTexts& texts, QWidget* parent = nullptr);

    // Lets a close request through, once: the close clears it.
    bool StatusClosable = false;

    // A command of the port settings window: shown with the "Sending" text
    // and OK disabled, closable; endCommand enables OK again.
    void beginCommand();
    void endCommand();
    // A transfer: shown with "patientez svp..." and OK disabled until it is finished.
    void beginTransfer();
    void finishTransfer();

    void setProgress(int percent);
    // While a send runs: the sign and the step on the line.
    void showStep(const QString& text);
    // Green "SendingOk"; or red "AnswerError" with the troubleshooting panel.
    void showOutcome(bool succeeded);
    // The end of a whole send, with one line per sign and its result:
    // "SendingOk" only when every sign was sent; "SendCancelled" when a
    // cancel stopped it and nothing failed; otherwise "AnswerError" and the panel.
    // A failed send names its cause first; the advice on the antenna shows
    // only where the signs were out of reach.
    void showSendOutcome(const QStringList& signs, bool succeeded, bool cancelled, const QString& cause = {},
                         bool antennaMayHelp = true);
    // Why the port could not be opened, in place of the advice on the antenna.
    void showPortCause(const QString& cause);
    // The port could not be opened: the window goes whatever StatusClosable says.
    void forceClose();

    QLabel* statusLabel() const { return m_label1; }
    QListWidget* failureList() const { return m_failures; }
    QLabel* stepLabel() const { return m_step; }
    QPushButton* cancelButton() const { return m_cancel; }
    QList<LanguagePanel*> languagePanels() const { return m_panels; }

Q_SIGNALS:
    // btnCancel during a send.
    void cancelRequested();

public Q_SLOTS:
    // Every close request (close box, OK, Escape) ends here.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyShowingRules();
    void setStatus(const QString& text, const QColor& colour);
    void showUp();

    Home m_home;
    const SharedTexts& m_texts;
    QLabel* m_label1;
    QProgressBar* m_progress;
    QLabel* m_step;
    QListWidget* m_failures;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    Panel* m_panel1;
    QList<LanguagePanel*> m_panels; // French, English, Dutch, Italian
};
