#include "SendWizard.h"

#include "AnimationLibrary.h"
#include "HomeTransferSource.h"
#include "ProgramFileDialogs.h"
#include "RandomQuestion.h"
#include "SendHistory.h"
#include "SettingsPayloads.h"
#include "SignChoice.h"
#include "SignLink.h"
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

Q_LOGGING_CATEGORY(lcSend, "cross.send")

SendWizard::SendWizard(const Home& home, Parts parts, Windows windows, QObject* parent)
    : QObject(parent)
    , m_home(home)
    , m_parts(std::move(parts))
    , m_windows(windows)
{
}

void SendWizard::send(ProgramKind program, SendType type)
{
    // The status window keeps its button disabled meanwhile; a menu entry can still get here.
    if (m_sending) {
        qCWarning(lcSend) << "A send is already running; the new one is not started";
        MessageBox::warning(m_windows.main, m_parts.texts->text(QStringLiteral("SystemMSG")),
                            m_parts.texts->text(QStringLiteral("LinkBusy")));
        return;
    }
    m_parts.programs->editing = program;
    const QStringList fromHistory = std::exchange(m_historySigns, {});
    if (!m_parts.chooser->chooseAtSending(program, fromHistory)) {
        m_windows.status->StatusClosable = true;
        return;
    }
    if (type == SendType::ProgramWithSettings && !confirmProgramSend(program))
        return;

    m_windows.status->beginTransfer();
    const TransferReport report = transfer(program, type);

    // The outcome of the whole send, even when a port error took the window away.
    Tformerror* status = m_windows.status;
    if (!status->isVisible())
        status->show();
    status->setProgress(100);
    status->showSendOutcome(report.lines());
    status->finishTransfer();
    Q_EMIT sendFinished(report.ok());
}

bool SendWizard::confirmProgramSend(ProgramKind program)
{
    if (!m_windows.brightness->runForSend())
        return false;
    const bool hoursConfirmed =
        program == ProgramKind::Special ? m_windows.periods->runForSend() : m_windows.hours->runForSend();
    if (!hoursConfirmed)
        return false;
    if (ask(QStringLiteral("Savehint")))
        m_parts.files->SaveNewDATA(m_parts.files->folderOfEditing());
    return ask(QStringLiteral("Sendhint"));
}

SendSettings SendWizard::confirmedSettings(ProgramKind program) const
{
    return SettingsPayloads::assemble(program, m_windows.brightness->code(), m_windows.hours->hours(),
                                      m_windows.periods->periods());
}

bool SendWizard::ask(const QString& key) const
{
    return MessageBox::question(m_windows.main, m_parts.texts->text(QStringLiteral("SystemMSG")),
                                m_parts.texts->text(key), QMessageBox::No) == QMessageBox::Yes;
}

bool SendWizard::askRandom() const
{
    const AnimationLibrary& library = *m_parts.animations;
    const RandomQuestion question = RandomQuestion::fromTranslation(
        TranslationFile(QDir(library.homeDir()).filePath(QStringLiteral("language")), library.language()));
    QWidget* parent = m_windows.status->isVisible() ? static_cast<QWidget*>(m_windows.status) : m_windows.main;
    return MessageBox::question(parent, question.caption, question.text, QMessageBox::No) == QMessageBox::Yes;
}

TransferReport SendWizard::transfer(ProgramKind program, SendType type)
{
    m_sending = true;
    HomeTransferSource source(*m_parts.animations, m_home.iniPath());
    source.onAskRandom = [this] { return askRandom(); };
    source.onBeforeSign = m_parts.discover;
    const SignChoice& choice = *m_parts.choice;
    ProgramTransfer::Request request;
    request.store = m_parts.programs;
    request.program = program;
    request.type = type;
    request.settings = confirmedSettings(program);
    request.targets = choice.targetList;
    request.masterPayload = choice.masterPayload();
    request.xdTarget = choice.xdTarget;
    request.randomAnswer = &m_parts.programs->randomAnswer;

    // What the windows were confirmed with, as the history keeps it.
    SendHistory history(m_home.dir());
    SendHistory::Settings kept;
    kept.brightness = m_windows.brightness->kept();
    kept.hoursSnapshot = m_windows.hours->snapshot();
    kept.periodsSnapshot = m_windows.periods->snapshot();
    kept.signChoice = choice.chosenOnceMark;
    kept.signClass = choice.currentClass;
    source.onRecordHistory = [&](QString* error) { return history.record(request, kept, error); };

    ProgramTransfer transfer(*m_parts.link, source);
    m_lastReport = transfer.SendRecord(request);
    m_sending = false;
    QString error;
    if (!history.finish(m_lastReport, &error))
        qCWarning(lcSend).noquote() << error;
    if (!history.notice().isEmpty())
        MessageBox::warning(m_windows.main, m_parts.texts->text(QStringLiteral("SystemMSG")), history.notice());
    if (m_lastReport.ok())
        qCInfo(lcSend) << "Sent to" << request.targets;
    else
        qCWarning(lcSend).noquote() << "Send ended with failures:\n" << m_lastReport.summary();
    return m_lastReport;
}
