#pragma once

#include "PreviewHome.h"
#include "ProgramStore.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;
class SharedTexts;
class Ttpform;

// The GIF buttons' two entries: the preview saved as an animated GIF, the
// program's current item or one pass of the whole program.
class GifExportActions : public QObject
{
    Q_OBJECT
public:
    GifExportActions(Ttpform& window, const ProgramStore& store, const SharedTexts& texts, PreviewHome home,
                     QObject* parent = nullptr);

    // The file is asked for first; a failure is said in a message.
    void saveGif(ProgramKind program, bool wholeProgram);
    // Asks where a GIF goes, starting from `proposal`; empty when the user
    // cancels. Tests answer it.
    using FileChooser = std::function<QString(QWidget* parent, const QString& proposal)>;
    void setGifFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

private:
    Ttpform& m_window;
    const ProgramStore& m_store;
    const SharedTexts& m_texts;
    PreviewHome m_home;
    FileChooser m_chooser;
};
