#pragma once

#include "Home.h"
#include "ProgramStore.h"
#include "SendSession.h"
#include "SendType.h"

#include <QObject>
#include <QStringList>
#include <functional>

class AnimationLibrary;
class ProgramFileDialogs;
class SharedTexts;
class SignChoice;
class SignChooser;
class SignLink;
class TfrmNewBright;
class Tformerror;
class TnewTime;
class TtimeForm;
class QWidget;

// A send from the editor: the signs it goes to, the settings windows and
// every question before it, then the send session on its own thread while
// the status window shows the sign and the step, and its outcome.
class SendWizard : public QObject
{
    Q_OBJECT
public:
    struct Windows
    {
        TfrmNewBright* brightness = nullptr;
        TtimeForm* hours = nullptr;
        TnewTime* periods = nullptr;
        Tformerror* status = nullptr;
        QWidget* main = nullptr;
    };
    struct Parts
    {
        ProgramStore* programs = nullptr;
        SignChoice* choice = nullptr;
        SignChooser* chooser = nullptr;
        // The editor's link: the port a send starts on, and where it ends.
        SignLink* link = nullptr;
        AnimationLibrary* animations = nullptr;
        ProgramFileDialogs* files = nullptr;
        const SharedTexts* texts = nullptr;
        // A port for the send's own thread.
        SendSession::PortFactory ports;
        // Finds the port of a sign when discovery is wanted; runs on the send's thread.
        SendSession::Discovery discover;
    };

    SendWizard(const Home& home, Parts parts, Windows windows, QObject* parent = nullptr);
    ~SendWizard() override;

    // A send from a button or a menu entry: the signs it goes to, then the
    // settings windows and questions of a program send, then the send
    // session and its outcome in the status window. The settings alone go
    // with the normal program. Returns once the send has started.
    void send(ProgramKind program, SendType type);

    bool isSending() const { return m_session.isRunning(); }
    // Stops the running send; its signs not done are reported as cancelled.
    void cancel() { m_session.cancel(); }
    // The editor ends: a running send is cancelled and its outcome recorded,
    // and no send starts any more, whatever is still queued.
    void shutDown();
    // Waits until a running send has ended (and sendFinished was emitted).
    void waitForFinished() { m_session.waitForFinished(); }
    const TransferReport& lastReport() const { return m_lastReport; }
    SendSession& session() { return m_session; }

    // The next send repeats a send of the history: the choice of signs offers
    // these. Taken by that send.
    void setHistorySigns(const QStringList& serials) { m_historySigns = serials; }

    // One line per target sign with its result, in the language of the texts.
    static QStringList outcomeLines(const TransferReport& report, const SharedTexts& texts);
    // The end of a send in the status window: the cause first, then each sign's line.
    static void showOutcome(Tformerror& status, const TransferReport& report, const SharedTexts& texts);

Q_SIGNALS:
    // A send started (true) or ended (false): the editor locks what it must not change.
    void runningChanged(bool running);
    void sendFinished(bool succeeded);

private:
    // The settings windows and the questions before a program send; false
    // when one of them stops it.
    bool confirmProgramSend(ProgramKind program);
    void finish(const SendSession::Outcome& outcome);
    void showStep(const QString& serial, const QString& step, int attempt);
    bool ask(const QString& key) const;
    bool askRandom() const;

    Home m_home;
    Parts m_parts;
    Windows m_windows;
    SendSession m_session;
    TransferReport m_lastReport;
    QStringList m_historySigns;
    bool m_shutDown = false;
};
