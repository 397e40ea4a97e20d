#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Commands a test writes to the virtual sign's standard input, one a line.
// "settle": the test has stopped writing and wants the sign's log complete
// (answered on standard output with "settled N", N the records logged), so
// that it never has to guess how long to wait.
class ControlInput : public QObject
{
    Q_OBJECT
public:
    explicit ControlInput(QObject* parent = nullptr);

Q_SIGNALS:
    void settleRequested();

private:
    void readLines();

    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
};
