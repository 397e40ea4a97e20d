#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a logout, a service stop, Ctrl+C), and on
// Windows the console's Ctrl+C, Ctrl+Break and close, into a signal on the
// event loop, so the editor closes as through its Exit menu. The end of a
// Windows session comes as a window message (WindowMessages).
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
