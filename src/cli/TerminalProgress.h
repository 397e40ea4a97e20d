#pragma once

#include <QString>

class QTextStream;

// A progress line on stderr while a terminal is attached: a bar, the
// percentage, the sign and the step with its attempt, redrawn in place.
// Silent when stderr is not a terminal (a pipe, a log, a scheduled job),
// so that only the outcome is printed there.
class TerminalProgress
{
public:
    // `enabled` false draws nothing; onTerminal() says whether stderr is one.
    TerminalProgress(QTextStream& err, bool enabled);
    ~TerminalProgress();

    static bool onTerminal();

    void setPercent(int percent);
    void setSign(const QString& serial);
    void setStep(const QString& step, int attempt = 1);
    // Ends the line, once, so that what follows starts on its own.
    void finish();

    // The line as drawn: "[#####---------------]  25 %  XA010-0006  program item 2/7 (attempt 2)".
    QString line() const;

private:
    void draw();

    QTextStream& m_err;
    bool m_enabled;
    bool m_drawn = false;
    int m_percent = 0;
    int m_lastLength = 0;
    QString m_serial;
    QString m_step;
    int m_attempt = 1;
};
