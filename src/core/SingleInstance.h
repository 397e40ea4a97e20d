#pragma once

#include "RuntimeFolder.h"

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class HeldFileLock;

// One editor per home folder. The first instance holds a lock on a file named
// after the home (the system releases it when that editor ends) and listens on a local socket of the same name, both in
// the user's private runtime folder; a later start asks it to restore its window, and other programs send it command
// texts, one UTF-8 line each. A lock or socket of another user is never trusted.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& homeDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path in the runtime folder (a bare name where sockets are not files).
    static QString serverName(const QString& homeDir);
    // The name that tells the editor of homeDir from those of other homes.
    static QString instanceName(const QString& homeDir);
    // Beside the socket.
    static QString lockPath(const QString& homeDir);

    enum class Claim {
        First,       // this instance holds the lock and listens
        AnotherRuns, // a live instance holds the lock; it may not listen yet
        Unprotected, // no lock or no server: running without single-instance protection
        Refused,     // the folder, lock or socket is not trusted: see problem()
    };
    // Takes the home's lock, then listens: of two starts at the same moment
    // exactly one is first. An instance that died holds nothing.
    Claim claim();
    bool isListening() const;
    // Why the claim was refused or is unprotected.
    const RuntimeFolder::Problem& problem() const { return m_problem; }

    // Asks a running instance to restore its window, waiting up to timeoutMs
    // for one that holds the lock but does not listen yet; true when one answered.
    bool askRunningInstanceToRestore(int timeoutMs = 1000) const;

    enum class Delivery {
        Sent,
        NoEditor, // no live instance holds the home's lock
        Busy,     // one runs but did not take the connection within the time given
        Refused,  // the folder, lock or socket is not trusted
    };
    // How long a sender waits for a busy editor.
    static constexpr int kBusyWaitMs = 5000;
    // Sends one command text to the instance of that home, trying again while
    // it is busy; *problem tells why it was refused.
    static Delivery sendText(const QString& homeDir, const QString& text, int busyWaitMs = kBusyWaitMs,
                             QString* problem = nullptr);

    static QString restoreRequestText();

Q_SIGNALS:
    void restoreRequested();
    void textReceived(const QString& text);

private:
    void onNewConnection();

    QString m_folder;
    QString m_name;
    QString m_lockPath;
    RuntimeFolder::Problem m_problem;
    std::unique_ptr<HeldFileLock> m_lock;
    QLocalServer* m_server = nullptr;
};
