/*
 * Wires the two preview buttons to one mode toggle and, when there is an LED view, keeps that view
 * on the editor's current item. togglePreview flips a single flag shared by both programs. It
 * hides or restores the editing widgets, the other program buttons and the menus, and switches the
 * LED view's preview mode. ProView answers the LED view's nextItemWanted by having the editor
 * select the next row of the previewed program's list.
 */
#include "PreviewActions.h"

#include "EditorActions.h"
#include "ItemPropertyPanel.h"
#include "LedPreview.h"
#include "PreviewMode.h"
#include "Translation.h"
#include "Ttpform.h"

#include <QAction>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>

PreviewActions::PreviewActions(Ttpform& window, ProgramStore& store, EditorActions& editor, LedPreview* led,
                               const SharedTexts& texts, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_store(store)
    , m_editor(editor)
    , m_led(led)
    , m_texts(texts)
{
    // The lambda captures `program` by value, so each button toggles its own program.
    for (ProgramKind program : {ProgramKind::Normal, ProgramKind::Special}) {
        connect(m_window.previewButton(program), &QPushButton::clicked, this,
                [this, program] { togglePreview(program); });
    }
    // Without an LED view only the buttons are wired. showPreview, which dereferences m_led, is
    // then never connected.
    if (!m_led)
        return;
    // Every item the editor shows and every stored change shows anew.
    connect(&m_editor, &EditorActions::itemShown, this, &PreviewActions::showPreview);
    connect(m_window.propertyPanel(), &ItemPropertyPanel::itemChanged, this, &PreviewActions::showPreview);
    connect(m_led, &LedPreview::nextItemWanted, this, &PreviewActions::ProView);
}

void PreviewActions::showPreview()
{
    // Shows the current item of the editing program's table, not of m_previewed.
    m_led->showItem(m_store.table(m_store.editing).slot(m_store.currentItem));
}

void PreviewActions::togglePreview(ProgramKind program)
{
    // An empty Special program cannot start a preview, but a running preview can always be
    // stopped.
    if (program == ProgramKind::Special && m_store.itemCount(program) == 0 && !m_previewing)
        return;
    m_previewing = !m_previewing;
    QPushButton* pressed = m_window.previewButton(program);
    // Every editing control goes away while the program plays, but the pressed button.
    for (const char* name : {"Area_B", "btn11", "btn12", "btn13", "btn14", "listview2", "ListView3"}) {
        // Names the window does not have are skipped.
        if (QWidget* w = m_window.findChild<QWidget*>(QLatin1String(name)))
            w->setVisible(!m_previewing);
    }
    for (ProgramKind group : {ProgramKind::Normal, ProgramKind::Special}) {
        for (QPushButton* button : m_window.programButtons(group)) {
            if (button != pressed)
                button->setVisible(!m_previewing);
        }
    }
    for (QAction* menu : m_window.menuBar()->actions())
        menu->setVisible(!m_previewing);
    pressed->setText(m_texts.text(m_previewing ? QStringLiteral("StopPreview") : QStringLiteral("StartPreview")));
    // Recorded on stop as well as on start.
    m_previewed = program;
    if (m_led)
        m_led->setPreviewMode(m_previewing);
    // The first item is selected both when the mode starts and when it stops.
    if (m_store.itemCount(program) > 0)
        m_editor.selectItem(program, 0);
    Q_EMIT previewToggled(program, m_previewing);
}

void PreviewActions::ProView()
{
    // A nextItemWanted that arrives after the mode ended is ignored.
    if (!m_previewing)
        return;
    const int next = PreviewMode::nextPosition(m_window.programList(m_previewed)->currentIndex().row(),
                                               m_store.itemCount(m_previewed));
    // A negative position leaves the selection as it is.
    if (next >= 0)
        m_editor.selectItem(m_previewed, next);
}
