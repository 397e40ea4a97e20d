#pragma once

#include <QString>
#include <QtGlobal>

// The running editor's message window, as another process (a later start,
// crossctl) reaches it on Windows. Elsewhere no window exists.
class PeerWindow
{
public:
    explicit PeerWindow(quint32 handle)
        : m_handle(handle)
    {
    }

    // Still a window: the handle of an editor that died names nothing.
    bool exists() const;
    // The window's title: the instance name of the editor's home.
    QString title() const;
    // Brings the editor to the front as a later start asks it to.
    void restore() const;

    enum class Delivery {
        Sent,
        Gone,    // no such window
        Busy,    // it did not answer within the time given
        Refused, // it answered that it did not take the text
    };
    // Sends a command text, waiting at most timeoutMs for the editor to take it.
    Delivery sendText(const QString& text, int timeoutMs) const;

private:
    quint32 m_handle;
};
