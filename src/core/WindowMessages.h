#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

// The editor's end of the window messages of Windows: a message-only window
// of its own, whose handle the shared window block gives to later starts and
// to other programs, and the session's end as the system announces it to
// every top-level window. A window of its own, not the main window's: it
// exists before any widget, under every platform plugin (the offscreen one
// has no native windows), and it receives the messages outside Qt's own
// handling. Elsewhere it does nothing and handle() is 0.
class WindowMessages : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // title: the name of the editor's instance (SingleInstance::instanceName),
    // by which a peer tells the editor of its home from that of another.
    explicit WindowMessages(const QString& title, QObject* parent = nullptr);
    ~WindowMessages() override;

    // 0 when the window could not be made.
    quint32 handle() const { return m_handle; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // One message to the editor's window; false when it is not one the editor
    // answers. Texts and restores arrive on the event loop after the sender
    // has its answer: a command that opens a dialog must not keep it waiting.
    bool handleMessage(unsigned message, quintptr wParam, qintptr lParam, qintptr* result);

Q_SIGNALS:
    void textReceived(const QString& text);
    void restoreRequested();
    // The session ends: the editor must have closed when this returns.
    void sessionEnding();

private:
    quint32 m_handle = 0;
    bool m_sessionEnded = false;
};
