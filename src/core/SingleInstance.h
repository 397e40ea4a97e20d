#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One editor per home folder. The first instance holds a lock file named after
// the home and listens on a local socket of the same name; a later start asks
// it to restore its window, and other programs send it command texts, one
// UTF-8 line each.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& homeDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString serverName(const QString& homeDir);
    // Beside the socket, in the temporary folder.
    static QString lockPath(const QString& homeDir);

    enum class Claim {
        First,       // this instance holds the lock and listens
        AnotherRuns, // a live instance holds the lock; it may not listen yet
        Unprotected, // no lock or no server: running without single-instance protection
    };
    // Takes the home's lock, then listens: of two starts at the same moment
    // exactly one is first. A lock left by an instance that died is taken over.
    Claim claim();
    bool isListening() const;

    // Asks a running instance to restore its window, waiting up to timeoutMs
    // for one that holds the lock but does not listen yet; true when one answered.
    bool askRunningInstanceToRestore(int timeoutMs = 1000) const;

    // Sends one command text to the instance of that home; false when none runs.
    static bool sendText(const QString& homeDir, const QString& text, int timeoutMs = 1000);

    static QString restoreRequestText();

Q_SIGNALS:
    void restoreRequested();
    void textReceived(const QString& text);

private:
    void onNewConnection();

    QString m_name;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
