#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One editor per home folder. The first instance listens on a local socket
// named after the home; a later start asks it to restore its window, and
// other programs send it command texts, one UTF-8 line each.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& homeDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString serverName(const QString& homeDir);

    // Asks a running instance to restore its window; true when one answered.
    bool askRunningInstanceToRestore(int timeoutMs = 1000) const;
    // Becomes the first instance. False when listening fails: the program
    // then runs without single-instance protection.
    bool listen();
    bool isListening() const;

    // Sends one command text to the instance of that home; false when none runs.
    static bool sendText(const QString& homeDir, const QString& text, int timeoutMs = 1000);

    static QString restoreRequestText();

Q_SIGNALS:
    void restoreRequested();
    void textReceived(const QString& text);

private:
    void onNewConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
