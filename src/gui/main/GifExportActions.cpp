#include "GifExportActions.h"

#include "PreviewExport.h"
#include "PreviewRecorder.h"
#include "Translation.h"
#include "Ttpform.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {

QString askForGif(QWidget* parent)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString path = QFileDialog::getSaveFileName(parent, QString(), folder, QStringLiteral("*.gif"));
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
    const QString path = m_chooser(&m_window);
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
    if (summary.cut()) {
        const QString length = PreviewExport::lengthText(summary.playsMs);
        MessageBox::information(
            &m_window, m_texts.text(QStringLiteral("SystemMSG")),
            m_texts.text(wholeProgram ? QStringLiteral("GifCutProgram") : QStringLiteral("GifCutItem"))
                .arg(PreviewRecorder::kLimitMs / 60000)
                .arg(summary.playsLonger() ? m_texts.text(QStringLiteral("LengthMoreThan")).arg(length) : length));
    }
}
