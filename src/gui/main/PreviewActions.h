#pragma once

#include "ProgramStore.h"

#include <QObject>

class EditorActions;
class LedPreview;
class SharedTexts;
class Ttpform;

// The preview of the programs: the LED view of the item the panel shows, and
// the preview buttons' mode, which hides every editing control but the
// pressed button and plays the program item after item.
class PreviewActions : public QObject
{
    Q_OBJECT
public:
    // `led` may be null (no LED view): the controls still follow the mode.
    PreviewActions(Ttpform& window, ProgramStore& store, EditorActions& editor, LedPreview* led,
                   const SharedTexts& texts, QObject* parent = nullptr);

    void togglePreview(ProgramKind program);
    // Preview mode's next item: the one after the current, the first after the last.
    void ProView();

    bool previewing() const { return m_previewing; }

Q_SIGNALS:
    // The preview of a program starts or stops.
    void previewToggled(ProgramKind program, bool on);

private:
    // The LED view of the current item.
    void showPreview();

    Ttpform& m_window;
    ProgramStore& m_store;
    EditorActions& m_editor;
    LedPreview* m_led;
    const SharedTexts& m_texts;
    bool m_previewing = false;
    ProgramKind m_previewed = ProgramKind::Normal;
};
