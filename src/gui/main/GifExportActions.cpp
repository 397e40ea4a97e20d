/*
 * Exports a program's preview as a GIF on a background SessionThread. Each program has two
 * actions, one for its current item and one for the whole program, and each leads to saveGif.
 * saveGif asks for a path, copies the items, disables the entries, shows a progress dialog and
 * starts m_job. The job writes an Outcome under m_mutex. Its ended signal runs finish on this
 * object, which takes the outcome, closes the dialog, re-enables the entries and reports. While
 * m_job runs, no second export starts; m_cancel is shared between the dialog, the destructor and
 * the job.
 */
#include "GifExportActions.h"

#include "GifSavePlace.h"
#include "Home.h"
#include "IniFile.h"
#include "Logging.h"
#include "PreviewExport.h"
#include "PreviewRecorder.h"
#include "ProgramFileDialogs.h"
#include "Translation.h"
#include "Ttpform.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressDialog>

namespace {

// Appends ".gif" when the chosen name has no suffix, so "show" becomes "show.gif". A cancelled
// dialog returns an empty path.
QString askForGif(QWidget* parent, const QString& proposal)
{
    QString path = QFileDialog::getSaveFileName(parent, QString(), proposal, QStringLiteral("*.gif"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gif");
    return path;
}

} // namespace

GifExportActions::GifExportActions(Ttpform& window, const ProgramStore& store, const SharedTexts& texts,
                                   PreviewHome home, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_store(store)
    , m_texts(texts)
    , m_home(std::move(home))
    , m_chooser(askForGif)
{
    for (ProgramKind program : {ProgramKind::Normal, ProgramKind::Special}) {
        for (const bool whole : {false, true}) {
            connect(m_window.gifAction(program, whole), &QAction::triggered, this,
                    [this, program, whole] { saveGif(program, whole); });
        }
    }
}

// Cancelling first lets join wait only until the recording notices the flag, not until it ends on
// its own.
GifExportActions::~GifExportActions()
{
    // The export uses this object until it ends, within a tick of its recording.
    cancel();
    m_job.join();
}

void GifExportActions::setEntriesEnabled(bool enabled)
{
    for (ProgramKind program : {ProgramKind::Normal, ProgramKind::Special}) {
        for (const bool whole : {false, true})
            m_window.gifAction(program, whole)->setEnabled(enabled);
    }
}

// Does nothing for an empty program or while an export runs.
void GifExportActions::saveGif(ProgramKind program, bool wholeProgram)
{
    const int count = m_store.itemCount(program);
    if (count == 0 || m_job.isRunning())
        return;
    // The current item when that program is being edited, else its first.
    const int position = wholeProgram                                                ? PreviewExport::kWholeProgram
                         : m_store.editing == program && m_store.currentItem < count ? qMax(0, m_store.currentItem)
                                                                                     : 0;
    const QString iniPath = Home(m_home.dir).iniPath();
    const QString programFile = m_window.programFiles() ? m_window.programFiles()->fileOf(program) : QString();
    const QString path =
        m_chooser(&m_window, GifSavePlace::proposal(IniFile(iniPath), programFile, m_window.programName(program)));
    if (path.isEmpty())
        return;
    // A copy: editing meanwhile changes nothing of what is recorded.
    QVector<TheAnimationItem> items;
    for (int i = 0; i < count; ++i)
        items.append(m_store.table(program).slot(i));
    m_path = path;
    m_wholeProgram = wholeProgram;
    m_cancel.store(false);
    setEntriesEnabled(false);

    // The dialog deletes itself when closed. Its cancel button sets m_cancel through cancel.
    m_progress = new QProgressDialog(&m_window);
    m_progress->setObjectName(QStringLiteral("gifProgress"));
    m_progress->setWindowTitle(m_texts.text(QStringLiteral("SystemMSG")));
    m_progress->setLabelText(m_texts.text(QStringLiteral("GifRecording")).arg(PreviewExport::lengthText(0)));
    m_progress->setRange(0, 0); // how long the whole plays is known only at its end
    m_progress->setMinimumDuration(0);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_progress, &QProgressDialog::canceled, this, &GifExportActions::cancel);
    m_progress->show();

    // UniqueConnection keeps repeated exports from connecting finish more than once.
    connect(&m_job, &SessionThread::ended, this, &GifExportActions::finish, Qt::UniqueConnection);
    const QString recording = m_texts.text(QStringLiteral("GifRecording"));
    m_job.start(
        [this, items, position, home = m_home, now = QDateTime::currentDateTime(), path, recording] {
            PreviewExport::Control control;
            control.cancel = &m_cancel;
            // Told on this object, which outlives the job; the window may be gone by then.
            control.recorded = [this, recording](qint64 ms) {
                // Queued to this object's thread so that the dialog is touched only there.
                QMetaObject::invokeMethod(
                    this,
                    [this, text = recording.arg(PreviewExport::lengthText(ms))] {
                        if (m_progress)
                            m_progress->setLabelText(text);
                    },
                    Qt::QueuedConnection);
            };
            Outcome outcome;
            outcome.saved =
                PreviewExport::save(items, position, home, now, false, path, &outcome.error, &outcome.summary, control);
            // Guards m_outcome against finish, which reads it on the other side.
            QMutexLocker lock(&m_mutex);
            m_outcome = std::move(outcome);
        },
        QStringLiteral("gif export"));
}

// The outcome is moved out under the lock, and the dialog and messages run afterwards without it.
void GifExportActions::finish()
{
    Outcome outcome;
    {
        QMutexLocker lock(&m_mutex);
        outcome = std::move(m_outcome);
    }
    if (m_progress) {
        m_progress->close();
        m_progress = nullptr;
    }
    setEntriesEnabled(true);
    // A failure with an empty error counts as cancelled and is not reported.
    if (!outcome.saved) {
        // Cancelled: nothing written, nothing to say.
        if (!outcome.error.isEmpty())
            MessageBox::warning(&m_window, m_texts.text(QStringLiteral("SystemMSG")), outcome.error);
        return;
    }
    IniFile ini(Home(m_home.dir).iniPath());
    QString rememberError;
    // The GIF is written: a folder that could not be remembered is no failure of it.
    if (!GifSavePlace::remember(ini, m_path, &rememberError))
        qCWarning(lcShell) << rememberError;
    // One box says where the GIF went and, when the recording stopped early, why it is short.
    const PreviewExport::Summary& summary = outcome.summary;
    QString text = m_texts.text(QStringLiteral("GifSaved")).arg(QDir::toNativeSeparators(m_path));
    // When the recording was cut, the limit is given in whole minutes, rounded down. The length
    // played is shown as "more than" when the whole plays longer than what was recorded.
    if (summary.cut()) {
        const QString length = PreviewExport::lengthText(summary.playsMs);
        text += QStringLiteral("\n\n") +
                m_texts.text(m_wholeProgram ? QStringLiteral("GifCutProgram") : QStringLiteral("GifCutItem"))
                    .arg(PreviewRecorder::kLimitMs / 60000)
                    .arg(summary.playsLonger() ? m_texts.text(QStringLiteral("LengthMoreThan")).arg(length) : length);
    }
    MessageBox::information(&m_window, m_texts.text(QStringLiteral("SystemMSG")), text);
}
