#pragma once

#include "PreviewExport.h"
#include "PreviewHome.h"
#include "ProgramStore.h"
#include "SessionThread.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class QProgressDialog;
class QWidget;
class SharedTexts;
class Ttpform;

// The GIF buttons' two entries: the preview saved as an animated GIF, the
// program's current item or one pass of the whole program. The recording
// runs on a thread of its own from a copy of the items, with a progress
// window whose Cancel ends it within a second and writes nothing; the
// window goes on meanwhile, its GIF entries off until the export has ended.
class GifExportActions : public QObject
{
    Q_OBJECT
public:
    GifExportActions(Ttpform& window, const ProgramStore& store, const SharedTexts& texts, PreviewHome home,
                     QObject* parent = nullptr);

    ~GifExportActions() override;

    // The file is asked for first; a failure is said in a message.
    void saveGif(ProgramKind program, bool wholeProgram);
    bool isRunning() const { return m_job.isRunning(); }
    // Stops an export under way; nothing is written.
    void cancel() { m_cancel.store(true); }
    // Asks where a GIF goes, starting from `proposal`; empty when the user
    // cancels. Tests answer it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& proposal)>;
    void setGifFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

private:
    struct Outcome
    {
        bool saved = false;
        QString error;
        PreviewExport::Summary summary;
    };
    void finish();
    void setEntriesEnabled(bool enabled);

    Ttpform& m_window;
    const ProgramStore& m_store;
    const SharedTexts& m_texts;
    PreviewHome m_home;
    FileChooser m_chooser;

    SessionThread m_job;
    std::atomic_bool m_cancel{false};
    QPointer<QProgressDialog> m_progress; // closed by the user, it is gone

    // What the export is about, for its end.
    QString m_path;
    bool m_wholeProgram = false;
    QMutex m_mutex;
    Outcome m_outcome; // written by the export's thread, read once it has ended
};
