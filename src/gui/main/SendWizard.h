#pragma once

#include "Home.h"
#include "ProgramStore.h"
#include "ProgramTransfer.h"

#include <QObject>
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
struct SendSettings;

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
        SendSettings* settings = nullptr;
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

    // A program's send button, with the send type in force (the settings-only
    // sends press the normal program's button).
    void sendButton(ProgramKind program);
    // The steps before the transfer for the send type in force, then the transfer.
    void FormShowSerial();
    // Sends to every chosen sign by the send type; the send type is 0 afterwards.
    TransferReport SendRecord();

    bool isSending() const { return m_sending; }
    const TransferReport& lastReport() const { return m_lastReport; }

    // Records the send before anything goes out; false stops it (the history fills it in).
    std::function<bool(QString* error)> recordHistory;

Q_SIGNALS:
    void sendFinished(bool succeeded);

private:
    bool ask(const QString& key) const;
    bool askRandom() const;
    void endWizard();

    Home m_home;
    Parts m_parts;
    Windows m_windows;
    bool m_sending = false;
    TransferReport m_lastReport;
};
