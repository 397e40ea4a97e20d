/*
 * Runs a send to the signs from the editor. send checks that no send runs, lets the user choose
 * signs and confirm settings, captures everything into a SendRequest, and starts the SendSession.
 * The session's signals feed the status window with step text and progress, and at the end call
 * finish. finish shows each sign's outcome and emits runningChanged and sendFinished. Port errors
 * and refusals are passed on to the editor's link. shutDown blocks new sends and cancels and waits
 * for a running one.
 */
#include "SendWizard.h"

#include "AnimationLibrary.h"
#include "ProgramFileDialogs.h"
#include "RandomQuestion.h"
#include "SettingsPayloads.h"
#include "SignChoice.h"
#include "SignLink.h"
#include "TransferWording.h"
#include "Translation.h"
#include "link/Tformerror.h"
#include "settings/TfrmNewBright.h"
#include "settings/TnewTime.h"
#include "settings/TtimeForm.h"
#include "signs/SignChooser.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcWizard, "cross.send.window")

SendWizard::SendWizard(const Home& home, Parts parts, Windows windows, QObject* parent)
    : QObject(parent)
    , m_home(home)
    , m_parts(std::move(parts))
    , m_windows(windows)
{
    // Discovery is given to the session before any start.
    m_session.setDiscovery(m_parts.discover);
    connect(&m_session, &SendSession::stepStarted, this, &SendWizard::showStep);
    connect(&m_session, &SendSession::progressChanged, m_windows.status, &Tformerror::setProgress);
    connect(&m_session, &SendSession::finished, this, &SendWizard::finish);
    // The port error window and the refusal message follow the send's link as the editor's own.
    connect(&m_session, &SendSession::portOpenFailed, m_parts.link, &SignLink::portOpenFailed);
    connect(&m_session, &SendSession::refused, m_parts.link, &SignLink::refused);
    // Cancelling from the status window reaches the running session.
    connect(m_windows.status, &Tformerror::cancelRequested, &m_session, &SendSession::cancel);
}

SendWizard::~SendWizard() = default;

void SendWizard::shutDown()
{
    // The flag is set first, so a send requested while waiting is refused.
    m_shutDown = true;
    if (!m_session.isRunning())
        return;
    m_session.cancel();
    // Returns only after the cancelled session has finished.
    m_session.waitForFinished();
}

void SendWizard::send(ProgramKind program, SendType type)
{
    if (m_shutDown)
        return;
    // The controls that start a send are disabled meanwhile; a command from outside can still get here.
    if (m_session.isRunning()) {
        qCWarning(lcWizard) << "A send is already running; the new one is not started";
        MessageBox::warning(m_windows.main, m_parts.texts->text(QStringLiteral("SystemMSG")),
                            m_parts.texts->text(QStringLiteral("LinkBusy")));
        return;
    }
    ProgramStore& store = *m_parts.programs;
    // The program chosen for sending stays the editing program after the send.
    store.editing = program;
    // exchange empties the history list, so it applies to this send only, even when the choice is
    // cancelled.
    const QStringList fromHistory = std::exchange(m_historySigns, {});
    if (!m_parts.chooser->chooseAtSending(program, fromHistory)) {
        // A cancelled choice leaves the status window closable.
        m_windows.status->StatusClosable = true;
        return;
    }
    // Only a program send with settings is confirmed and may ask the random question.
    const bool programSend = type == SendType::ProgramWithSettings;
    if (programSend && !confirmProgramSend(program))
        return;
    // Asked once per run, before the first frame: the signs play at random or not.
    if (programSend && program == ProgramKind::Normal && store.randomAnswer == 0)
        store.randomAnswer = askRandom() ? 1 : 2;

    // Everything the send carries, taken now: editing afterwards changes nothing of it.
    SendRequest request = SendRequest::make(m_home.dir(), store, program, type, *m_parts.choice);
    // Settings are built from the windows' current values.
    request.settings = SettingsPayloads::assemble(program, m_windows.brightness->code(), m_windows.hours->hours(),
                                                  m_windows.periods->periods());
    request.kept.brightness = m_windows.brightness->kept();
    request.kept.hoursSnapshot = m_windows.hours->snapshot();
    request.kept.periodsSnapshot = m_windows.periods->snapshot();
    request.kept.signChoice = m_parts.choice->chosenOnceMark;
    request.kept.signClass = m_parts.choice->currentClass;
    request.randomAnswer = store.randomAnswer;
    // The editor link's port choice goes with the request.
    request.port = m_parts.link->portChoice();

    // Lock folder and command text are set before start, which takes the request by move.
    m_session.setLockFolder(m_parts.link->lockFolder());
    m_session.setCommandText(m_parts.link->commandText());
    // The status window is prepared before the session starts, so it is ready for the first step
    // and progress signals.
    m_windows.status->beginTransfer();
    m_session.start(std::move(request), m_parts.ports);
    Q_EMIT runningChanged(true);
}

void SendWizard::showStep(const QString& serial, const QString& step, int attempt)
{
    // The step key is turned into its wording. A first attempt adds nothing; for example, attempt
    // 3 appends a space and SendAttempt filled with 3.
    QString text =
        m_parts.texts->text(QStringLiteral("SendStep")).arg(serial, m_parts.texts->text(TransferWording::step(step)));
    if (attempt > 1)
        text += QLatin1Char(' ') + m_parts.texts->text(QStringLiteral("SendAttempt")).arg(attempt);
    m_windows.status->showStep(text);
}

QStringList SendWizard::outcomeLines(const TransferReport& report, const SharedTexts& texts)
{
    QStringList lines;
    // One line per target, in the report's order.
    for (const QString& serial : report.targets) {
        QString result;
        switch (report.outcomeOf(serial)) {
        case TransferReport::SignOutcome::Sent:
            result = texts.text(QStringLiteral("HISTORYOK"));
            break;
        case TransferReport::SignOutcome::Cancelled:
            result = texts.text(QStringLiteral("HISTORYCANCELLED"));
            break;
        // Each failure becomes "step: cause", joined with "; ", inside the HISTORYFAILED text.
        case TransferReport::SignOutcome::Failed: {
            QStringList steps;
            for (const TransferFailure& failure : report.failuresOf(serial))
                steps << QStringLiteral("%1: %2").arg(texts.text(TransferWording::step(failure.step)),
                                                      texts.text(TransferWording::cause(failure)));
            result = texts.text(QStringLiteral("HISTORYFAILED")).arg(steps.join(QStringLiteral("; ")));
            break;
        }
        }
        lines << QStringLiteral("%1: %2").arg(serial, result);
    }
    return lines;
}

void SendWizard::showOutcome(Tformerror& status, const TransferReport& report, const SharedTexts& texts)
{
    // With no cause the headline stays empty, and no antenna hint is given.
    const TransferFailure* cause = TransferWording::firstCause(report);
    QString headline;
    if (cause) {
        const QString said = texts.text(TransferWording::cause(*cause));
        // A failure of one sign names it; one of several, or of none, speaks for the send.
        headline = cause->serial.isEmpty() || cause->serial.contains(QLatin1Char(' '))
                       ? said
                       : QStringLiteral("%1: %2").arg(cause->serial, said);
    }
    // The cancelled flag is passed only for a cancel with no failures.
    status.showSendOutcome(outcomeLines(report, texts), report.ok(), report.cancelled() && report.failures.isEmpty(),
                           headline, cause && TransferWording::antennaMayHelp(*cause));
}

void SendWizard::finish(const SendSession::Outcome& outcome)
{
    // Kept as the last report after the send ends.
    m_lastReport = outcome.report;
    // Discovery on the send's link found the port: the editor's link follows.
    m_parts.link->setPortChoice(outcome.port);
    Tformerror* status = m_windows.status;
    // The outcome of the whole send, even when a port error took the window away.
    if (!status->isVisible())
        status->show();
    // Full only when everything went out; a failure or a cancel leaves it where the send stopped.
    if (m_lastReport.ok())
        status->setProgress(100);
    showOutcome(*status, m_lastReport, *m_parts.texts);
    status->finishTransfer();
    // The session's notice comes as a separate message after the outcome.
    if (!outcome.notice.isEmpty())
        MessageBox::warning(m_windows.main, m_parts.texts->text(QStringLiteral("SystemMSG")), outcome.notice);
    Q_EMIT runningChanged(false);
    Q_EMIT sendFinished(m_lastReport.ok());
}

bool SendWizard::confirmProgramSend(ProgramKind program)
{
    // Brightness first, then hours or periods. Either window can stop the send.
    if (!m_windows.brightness->runForSend())
        return false;
    const bool hoursConfirmed =
        program == ProgramKind::Special ? m_windows.periods->runForSend() : m_windows.hours->runForSend();
    if (!hoursConfirmed)
        return false;
    // Whether the offered save succeeds does not affect the send.
    if (ask(QStringLiteral("Savehint")))
        m_parts.files->SaveNewDATA(m_parts.files->folderOfEditing());
    return ask(QStringLiteral("Sendhint"));
}

bool SendWizard::ask(const QString& key) const
{
    // No is the default button, so Enter answers no.
    return MessageBox::question(m_windows.main, m_parts.texts->text(QStringLiteral("SystemMSG")),
                                m_parts.texts->text(key), QMessageBox::No) == QMessageBox::Yes;
}

bool SendWizard::askRandom() const
{
    const AnimationLibrary& library = *m_parts.animations;
    // The question text is read from the language folder under the library's home, in the
    // library's language.
    const RandomQuestion question = RandomQuestion::fromTranslation(
        TranslationFile(QDir(library.homeDir()).filePath(QStringLiteral("language")), library.language()));
    return MessageBox::question(m_windows.main, question.caption, question.text, QMessageBox::No) == QMessageBox::Yes;
}
