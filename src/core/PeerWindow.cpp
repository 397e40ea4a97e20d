#include "PeerWindow.h"

#include "CopyDataCommand.h"

#ifdef Q_OS_WIN
#include <iterator>
#include <windows.h>

namespace {

HWND toWindow(quint32 handle)
{
    return reinterpret_cast<HWND>(static_cast<quintptr>(handle));
}

} // namespace
#endif

bool PeerWindow::exists() const
{
#ifdef Q_OS_WIN
    return m_handle != 0 && IsWindow(toWindow(m_handle));
#else
    return false;
#endif
}

QString PeerWindow::title() const
{
#ifdef Q_OS_WIN
    // Of another process's window the system gives the title it keeps,
    // without a message the window must answer.
    wchar_t text[128] = {};
    const int length = m_handle == 0 ? 0 : GetWindowTextW(toWindow(m_handle), text, int(std::size(text)));
    return QString::fromWCharArray(text, qMax(length, 0));
#else
    return {};
#endif
}

void PeerWindow::restore() const
{
#ifdef Q_OS_WIN
    const HWND window = toWindow(m_handle);
    if (!IsWindow(window))
        return;
    // The start the user just made may take the foreground; it hands that right to the editor.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != 0)
        AllowSetForegroundWindow(process);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    const HWND popup = GetLastActivePopup(window);
    if (popup && popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup))
        SetForegroundWindow(popup);
#endif
}

PeerWindow::Delivery PeerWindow::sendText([[maybe_unused]] const QString& text, [[maybe_unused]] int timeoutMs) const
{
#ifdef Q_OS_WIN
    const HWND window = toWindow(m_handle);
    if (m_handle == 0 || !IsWindow(window))
        return Delivery::Gone;
    QByteArray block = CopyDataCommand::blockFromText(text);
    COPYDATASTRUCT data = {};
    data.cbData = DWORD(block.size());
    data.lpData = block.data();
    DWORD_PTR answer = 0;
    SetLastError(ERROR_SUCCESS);
    // A busy or hung editor must not hold the sender: it is told so instead.
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             UINT(qMax(timeoutMs, 1)), &answer)) {
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_WINDOW_HANDLE)
            return Delivery::Gone;
        return Delivery::Busy; // ERROR_TIMEOUT, or hung
    }
    return answer ? Delivery::Sent : Delivery::Refused;
#else
    return Delivery::Gone;
#endif
}
