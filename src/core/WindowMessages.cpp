/*
 * Gives the editor a message-only native window on Windows, whose handle other processes can send
 * messages to, and passes that window's messages and the session-end messages of Qt's own windows
 * to the one handler, handleMessage. The window procedure finds the owning object through the
 * window's user data, which the constructor sets and the destructor clears. The native event
 * filter passes on only WM_QUERYENDSESSION and WM_ENDSESSION. Command texts and restore requests
 * are emitted later through queued calls so that the sender has its answer first, while the
 * session's end is emitted at once. On other platforms every method does nothing and the handler
 * returns false.
 */
#include "WindowMessages.h"

#include "CopyDataCommand.h"
#include "Logging.h"

#include <QCoreApplication>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

const wchar_t kClassName[] = L"CrossEditMessages";

// Before the constructor stores the owner, and after the destructor clears it, the user data is 0,
// so messages arriving then, such as those sent while CreateWindowExW runs, go to the default
// procedure.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* owner = reinterpret_cast<WindowMessages*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    qintptr result = 0;
    if (owner && owner->handleMessage(message, wParam, lParam, &result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace
#endif

WindowMessages::WindowMessages([[maybe_unused]] const QString& title, QObject* parent)
    : QObject(parent)
{
#ifdef Q_OS_WIN
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass); // fails harmlessly when the class is there
    const HWND window = CreateWindowExW(0, kClassName, reinterpret_cast<const wchar_t*>(title.utf16()), 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, instance, nullptr);
    const auto value = reinterpret_cast<quintptr>(window);
    // handle() gives the handle out as 32 bits, so a window whose handle does not fit is destroyed
    // and m_handle stays 0, just as when no window could be made.
    if (!window || value > 0xFFFFFFFFu) {
        qCWarning(lcShell) << "no message window:" << GetLastError() << "- other programs cannot reach the editor";
        if (window)
            DestroyWindow(window);
    } else {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_handle = quint32(value);
    }
    // The filter is installed even without a window, so the session's end still reaches the editor
    // through Qt's top-level windows.
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

WindowMessages::~WindowMessages()
{
#ifdef Q_OS_WIN
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_handle) {
        const HWND window = reinterpret_cast<HWND>(static_cast<quintptr>(m_handle));
        // Clearing the user data first keeps the messages that DestroyWindow sends from reaching
        // this object while it is being destroyed.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
#endif
}

bool WindowMessages::nativeEventFilter([[maybe_unused]] const QByteArray& eventType, [[maybe_unused]] void* message,
                                       [[maybe_unused]] qintptr* result)
{
#ifdef Q_OS_WIN
    // The session's end reaches the top-level windows, which are Qt's; the rest comes to our own window.
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_QUERYENDSESSION && msg->message != WM_ENDSESSION)
        return false;
    qintptr answer = 0;
    const bool handled = handleMessage(msg->message, msg->wParam, msg->lParam, &answer);
    if (handled && result) // none for a message of the thread's queue
        *result = answer;
    return handled;
#else
    return false;
#endif
}

bool WindowMessages::handleMessage([[maybe_unused]] unsigned message, [[maybe_unused]] quintptr wParam,
                                   [[maybe_unused]] qintptr lParam, [[maybe_unused]] qintptr* result)
{
#ifdef Q_OS_WIN
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // A null block or one that textFromBlock rejects is answered FALSE, which the sender
        // receives as the result of its send.
        const std::optional<QString> text =
            data ? CopyDataCommand::textFromBlock(data->lpData, qint64(data->cbData)) : std::nullopt;
        if (!text) {
            qCWarning(lcShell) << "ignored a copied-data block that is not a command text";
            *result = FALSE;
            return true;
        }
        // The text is copied into the lambda because the block belongs to the sender and lasts
        // only while this message is handled.
        QMetaObject::invokeMethod(
            this, [this, command = *text] { Q_EMIT textReceived(command); }, Qt::QueuedConnection);
        *result = TRUE;
        return true;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of the command value, so they are masked off before
        // comparing; any other system command falls through to the default procedure.
        if ((wParam & 0xFFF0) != SC_RESTORE)
            return false;
        QMetaObject::invokeMethod(this, &WindowMessages::restoreRequested, Qt::QueuedConnection);
        *result = 0;
        return true;
    case WM_QUERYENDSESSION:
        *result = TRUE; // the editor never stands in the way of the session's end
        return true;
    case WM_ENDSESSION:
        // Every top-level window hears it; the editor closes once. The
        // process may be ended as soon as this returns.
        if (wParam && !m_sessionEnded) {
            m_sessionEnded = true;
            qCInfo(lcShell) << "the session ends: closing";
            // Emitted directly, not queued, because the process may be ended once this returns.
            Q_EMIT sessionEnding();
        }
        *result = 0;
        return true;
    default:
        return false;
    }
#else
    return false;
#endif
}
