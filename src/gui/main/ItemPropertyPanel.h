#pragma once

#include "ItemProperties.h"
#include "ItemRenderer.h"

#include <QStringList>
#include <QWidget>

class ProgramStore;
class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTextEdit;
class RadioGroup;

// The property panel of the main window: shows the current item of the
// editing program and writes every change into its row at once. It never
// creates or deletes items; the rules it follows are ItemProperties'.
class ItemPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    ItemPropertyPanel(ProgramStore& store, const QString& homeDir, QWidget* parent = nullptr);

    // The entry- and exit-effect names of the ini file; the effect list shows entry names.
    void setEffectNames(const QStringList& entryNames, const QStringList& exitNames);
    void setYesNoCaptions(const QString& yes, const QString& no);
    void setAnimationNames(const QStringList& names);
    // The hint line above the text field.
    void setHintText(const QString& text);
    // What the panel says under the text field when the text is wider than the sign for its effect.
    void setCutWarningText(const QString& text);

    // Shows page 0 to 5 (larger values do nothing) in edit mode (flag 1) or new-item mode (flag 0).
    void ItemsVisable(int page, int flag);
    // Sets every control from the current item of the editing program.
    void loadItem();
    // The first `count` effect names, `selected` chosen (-1 for none); stores nothing.
    void showEffects(int count, int selected);
    void focusText();
    void focusLine1();
    // In preview the caret does not move between the text2 line fields.
    void setPreviewMode(bool on);

    int page() const { return m_page; }
    bool editMode() const { return m_editMode; }
    // The text renderer, whose width limit depends on the target signs.
    ItemRenderer& renderer() { return m_renderer; }

Q_SIGNALS:
    // A click in the animation list: the position clicked.
    void animationChosen(int position);
    // A value of the current item was stored.
    void itemChanged();
    // The item's bitmaps could not be written; the message names the file.
    void renderFailed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TheAnimationItem* currentItem() const;
    bool currentIsPending() const;
    // The current item when it is a text item and no loading is under way.
    TheAnimationItem* currentTextItem() const;
    ItemProperties::PanelView viewOf(const TheAnimationItem& item, bool editMode) const;
    // Moves the controls to a view; the text fields only when `texts` is set,
    // so that typing keeps its caret.
    void applyView(const ItemProperties::PanelView& view, bool texts);
    void fillEffectList(int count, int selected);
    void setTextFieldFont(const ItemProperties::PanelView& view);
    void setMemoText(const QString& text);
    // Says whether the current text item shows cut on the sign.
    void updateCutWarning();

    // Handlers: each stores into the current item.
    void onEffect(int position);
    void onBar(int style, int position);
    void onStatic(bool on);
    void onCross(bool on);
    void onInversion(bool on);
    void onCharacterSize(int size);
    void onFontSize(int entry);
    void onStyleButton();
    void onTextChanged();
    // The text field takes the item's font and the bitmaps are drawn anew.
    void restyleText(const TheAnimationItem& item);
    void onLineChanged(int field);
    // Renders the item's bitmaps from the text, cutting it to the width
    // that fits, and switches the page's mode with the text's emptiness.
    void renderText(QString text);
    void moveCaret(const std::optional<ItemProperties::Caret>& caret);

    ProgramStore& m_store;
    QString m_homeDir;
    ItemRenderer m_renderer;
    QStringList m_entryNames;
    QStringList m_exitNames;

    int m_page = -1;
    bool m_editMode = true;
    bool m_loading = false;
    // A press in the animation list that moved its current entry: the click
    // that ends it chooses nothing more.
    bool m_animationPress = false;
    int m_rowChosenByPress = -1;
    bool m_preview = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_maxLength = -1;      // characters the text field takes, -1 for any
    int m_reportedLength = -1; // from the last rendering

    QWidget* m_sections[14] = {};
    QListWidget* m_lst1 = nullptr;
    QTextEdit* m_memo1 = nullptr;
    QLabel* m_cutWarning = nullptr;
    QPushButton* m_sizeButtons[3] = {};
    RadioGroup* m_rg1 = nullptr;
    QCheckBox* m_chk1 = nullptr;
    RadioGroup* m_rg2 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    RadioGroup* m_cxrdgrp1 = nullptr;
    QCheckBox* m_chk2 = nullptr;
    QListWidget* m_lst2 = nullptr;
    QComboBox* m_entryList = nullptr;
    QComboBox* m_exitList = nullptr;
    QLabel* m_speedCaption = nullptr;
    QSlider* m_inTb = nullptr;
    QLabel* m_pauseCaption = nullptr;
    QSlider* m_stoptb = nullptr;
    QLabel* m_hint = nullptr;
    QTextEdit* m_memo2 = nullptr;
    QLineEdit* m_edt5 = nullptr;
    QLineEdit* m_edt6 = nullptr;
    QComboBox* m_cbb1 = nullptr;
    QPushButton* m_button4 = nullptr;
    QPushButton* m_button10 = nullptr;
    QPushButton* m_button11 = nullptr;
};
