#pragma once

#include "AnimationSelection.h"

#include <QDialog>

class AnimationLibrary;
class GifPreview;
class ProgramStore;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class RadioGroup;

// The animation library window (objectName "frmAnimationFlash"): every
// animation of the chosen signs, split into "Classic" (those the sign may
// play at random) and "Specific", with a moving preview and the settings of
// the selected one. OK puts the ticked animations into the editing program
// in place of its animation items. The rules live in AnimationSelection.
class TfrmAnimationFlash : public QDialog
{
    Q_OBJECT
public:
    TfrmAnimationFlash(ProgramStore& store, AnimationLibrary& library, QWidget* parent = nullptr);

    // The steps of the opening, run by showEvent.
    void SetVCLProperties();
    void SetAnimation();
    // Shows the settings and the preview of a row of the master list.
    void SelectList(int index);

    bool CheckAnimationIsRandom(int index) const;
    static int GetGifSpeed(int pvSpeed);
    int GetCheckedCount() const { return m_selection.GetCheckedCount(); }
    bool IsCanAppend() const { return m_selection.IsCanAppend(); }
    bool IsLockList() const { return m_selection.IsLockList(); }
    bool IsNeedUpdate() const { return m_selection.IsNeedUpdate(); }
    // False while the lists are being filled: ticks set then are no user's.
    bool IsInitComplete = false;

    const AnimationSelection& selection() const { return m_selection; }
    GifPreview* preview() const { return m_preview; }
    int selectedIndex() const { return m_selected; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tickChanged(QListWidgetItem* item);
    void rowChosen(QListWidgetItem* item);
    void speedChanged(int position);
    void stopChanged(int position);
    void staticChanged(int index);
    void btnOkClick();
    void enableSettings(bool enable);
    QList<QWidget*> settingControls() const;
    void refreshLooks();
    // The visible row of a master index, in whichever list holds it.
    QListWidgetItem* visibleItem(int index) const;
    static int indexOf(const QListWidgetItem* item);

    ProgramStore& m_store;
    AnimationLibrary& m_library;
    AnimationSelection m_selection;
    GifPreview* m_preview = nullptr;
    QListWidget* m_master = nullptr;
    QListWidget* m_classic = nullptr;
    QListWidget* m_specific = nullptr;
    QLabel* m_lblSpeed = nullptr;
    QLabel* m_lblStop = nullptr;
    QSlider* m_speed = nullptr;
    QSlider* m_stop = nullptr;
    RadioGroup* m_static = nullptr;
    // The limit texts as translated, written for 15, and as shown.
    QLabel* m_lblLimit = nullptr;
    QLabel* m_lblLimitReached = nullptr;
    QLabel* m_limitShown = nullptr;
    QLabel* m_limitWarning = nullptr;
    QPushButton* m_ok = nullptr;
    int m_selected = 0;
    bool m_updating = false;
};
