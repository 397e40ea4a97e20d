#pragma once

#include "Home.h"
#include "ProgramStore.h"
#include "ProgramTransfer.h"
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
// questions before it, the transfer itself and the status window's outcome.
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
        SignLink* link = nullptr;
        AnimationLibrary* animations = nullptr;
        ProgramFileDialogs* files = nullptr;
        const SharedTexts* texts = nullptr;
        // Finds the port of a sign when discovery is wanted.
        std::function<void(const QString& serial)> discover;
    };

    SendWizard(const Home& home, Parts parts, Windows windows, QObject* parent = nullptr);

    // A send from a button or a menu entry: the signs it goes to, then the
    // settings windows and questions of a program send, then the transfer
    // and its outcome in the status window. The settings alone go with the
    // normal program.
    void send(ProgramKind program, SendType type);

    bool isSending() const { return m_sending; }
    const TransferReport& lastReport() const { return m_lastReport; }

    // The next send repeats a send of the history: the choice of signs offers
    // these. Taken by that send.
    void setHistorySigns(const QStringList& serials) { m_historySigns = serials; }

Q_SIGNALS:
    void sendFinished(bool succeeded);

private:
    // The settings windows and the questions before a program send; false
    // when one of them stops it.
    bool confirmProgramSend(ProgramKind program);
    // The settings as the windows were last confirmed with.
    SendSettings confirmedSettings(ProgramKind program) const;
    TransferReport transfer(ProgramKind program, SendType type);
    bool ask(const QString& key) const;
    bool askRandom() const;

    Home m_home;
    Parts m_parts;
    Windows m_windows;
    bool m_sending = false;
    TransferReport m_lastReport;
    QStringList m_historySigns;
};
