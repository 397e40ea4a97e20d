/*
 * Reads newline-separated commands from standard input without stalling the event loop. On Unix,
 * standard input is made non-blocking, and a QSocketNotifier calls readLines(). readLines() drains
 * every available byte into m_pending and splits complete lines. It emits settleRequested() for
 * each "settle" line and warns about any other line. On other platforms nothing is read.
 */
#include "ControlInput.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A line longer than any command is not one.
constexpr int kLongestLine = 64;

} // namespace

ControlInput::ControlInput(QObject* parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ControlInput::readLines);
#endif
}

void ControlInput::readLines()
{
#ifdef Q_OS_UNIX
    char chunk[256];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            m_pending.append(chunk, int(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // End of input (or an error): nothing more will come; never spin on it.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            m_notifier->setEnabled(false);
        break;
    }
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        // Trimming lets "settle" with surrounding spaces or a trailing carriage return still
        // match.
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line == "settle")
            Q_EMIT settleRequested();
        else
            qWarning("virtualsign: unknown command on standard input: %s", line.left(kLongestLine).constData());
    }
    // An unterminated remainder longer than any command is dropped so m_pending cannot grow
    // without bound. When the rest of that line arrives, it is warned about as an unknown command.
    if (m_pending.size() > kLongestLine)
        m_pending.clear();
#endif
}
