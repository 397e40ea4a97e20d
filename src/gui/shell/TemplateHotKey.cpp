#include "TemplateHotKey.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QKeyEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TemplateHotKey::TemplateHotKey(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
#ifdef Q_OS_WIN
    m_atom = GlobalAddAtomW(L"UserDefineHotKey");
    // String atoms start at 0xC000; hot key numbers of programs lie below it.
    if (m_atom >= 0xC000) {
        const int id = m_atom - 0xC000;
        // No window: the hot key arrives in the thread's queue, and Qt's dispatcher shows it to the filter.
        if (RegisterHotKey(nullptr, id, MOD_CONTROL | MOD_NOREPEAT, '0'))
            m_id = id;
        else
            qCInfo(lcShell) << "Ctrl+0 is held by another program: it exports the texts from the editor's windows only";
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

TemplateHotKey::~TemplateHotKey()
{
#ifdef Q_OS_WIN
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_id >= 0)
        UnregisterHotKey(nullptr, m_id);
    if (m_atom)
        GlobalDeleteAtom(m_atom);
#endif
}

bool TemplateHotKey::nativeEventFilter([[maybe_unused]] const QByteArray& eventType, [[maybe_unused]] void* message,
                                       [[maybe_unused]] qintptr* result)
{
#ifdef Q_OS_WIN
    // Qt's dispatcher names a thread's messages one way or the other, depending on its version.
    if (m_id < 0 || (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG"))
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->hwnd || msg->message != WM_HOTKEY || int(msg->wParam) != m_id)
        return false;
    // The key and its modifiers, as the system reports them.
    if ((LOWORD(msg->lParam) & ~MOD_NOREPEAT) != MOD_CONTROL || HIWORD(msg->lParam) != '0')
        return false;
    if (result) // none for a message of the thread's queue
        *result = 0;
    Q_EMIT pressed();
    return true;
#else
    return false;
#endif
}

bool TemplateHotKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_0 && modifiers == Qt::ControlModifier && !key->isAutoRepeat()) {
            Q_EMIT pressed();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
