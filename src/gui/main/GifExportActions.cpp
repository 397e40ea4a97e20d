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
#include <QGuiApplication>

namespace {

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

void GifExportActions::saveGif(ProgramKind program, bool wholeProgram)
{
    const int count = m_store.itemCount(program);
    if (count == 0)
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
    QVector<TheAnimationItem> items;
    for (int i = 0; i < count; ++i)
        items.append(m_store.table(program).slot(i));
    QString error;
    PreviewExport::Summary summary;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved =
        PreviewExport::save(items, position, m_home, QDateTime::currentDateTime(), false, path, &error, &summary);
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        MessageBox::warning(&m_window, m_texts.text(QStringLiteral("SystemMSG")), error);
        return;
    }
    IniFile ini(iniPath);
    QString rememberError;
    // The GIF is written: a folder that could not be remembered is no failure of it.
    if (!GifSavePlace::remember(ini, path, &rememberError))
        qCWarning(lcShell) << rememberError;
    // One box says where the GIF went and, when the recording stopped early, why it is short.
    QString text = m_texts.text(QStringLiteral("GifSaved")).arg(QDir::toNativeSeparators(path));
    if (summary.cut()) {
        const QString length = PreviewExport::lengthText(summary.playsMs);
        text += QStringLiteral("\n\n") +
                m_texts.text(wholeProgram ? QStringLiteral("GifCutProgram") : QStringLiteral("GifCutItem"))
                    .arg(PreviewRecorder::kLimitMs / 60000)
                    .arg(summary.playsLonger() ? m_texts.text(QStringLiteral("LengthMoreThan")).arg(length) : length);
    }
    MessageBox::information(&m_window, m_texts.text(QStringLiteral("SystemMSG")), text);
}
