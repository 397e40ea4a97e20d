/*
 * Keeps one progress line on the given stream. Each setter stores its value and redraws the whole
 * line from the stored percent, sign, step and attempt. The line returns to its start with a
 * carriage return and is padded with blanks. finish() ends the line with a newline, and the
 * destructor calls it.
 */
#include "TerminalProgress.h"

#include "Console.h"

#include <QTextStream>

namespace {
constexpr int kBarWidth = 20;
}

TerminalProgress::TerminalProgress(QTextStream& err, bool enabled)
    : m_err(err)
    , m_enabled(enabled)
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

bool TerminalProgress::onTerminal()
{
    return Console::isTerminal(stderr);
}

void TerminalProgress::setPercent(int percent)
{
    m_percent = qBound(0, percent, 100);
    draw();
}

void TerminalProgress::setSign(const QString& serial)
{
    m_serial = serial;
    draw();
}

void TerminalProgress::setStep(const QString& step, int attempt)
{
    m_step = step;
    m_attempt = attempt;
    draw();
}

QString TerminalProgress::line() const
{
    // The percent is clamped to 0–100, so filled stays between 0 and 20. For example, 25 % gives
    // 25*20/100 = 5 '#' and 15 '-'.
    const int filled = m_percent * kBarWidth / 100;
    QString text = QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
                   QString(kBarWidth - filled, QLatin1Char('-')) + QStringLiteral("] %1 %").arg(m_percent, 3);
    if (!m_serial.isEmpty())
        text += QStringLiteral("  ") + m_serial;
    if (!m_step.isEmpty())
        text += QStringLiteral("  ") + m_step;
    if (m_attempt > 1)
        text += QStringLiteral(" (attempt %1)").arg(m_attempt);
    return text;
}

void TerminalProgress::draw()
{
    if (!m_enabled)
        return;
    const QString text = line();
    // Blanks cover what a longer line before left.
    m_err << '\r' << text << QString(qMax(0, m_lastLength - int(text.size())), QLatin1Char(' '));
    m_err.flush();
    // Kept for the next draw's padding. After a 50-character line, a 42-character line gets 8
    // blanks.
    m_lastLength = int(text.size());
    m_drawn = true;
}

void TerminalProgress::finish()
{
    // Prints nothing if no line was drawn. It clears m_drawn, so a second call, for example from
    // the destructor, adds no extra newline.
    if (!m_drawn)
        return;
    m_err << '\n';
    m_err.flush();
    m_drawn = false;
}
