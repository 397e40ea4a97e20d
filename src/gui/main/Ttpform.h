#pragma once

#include <QMainWindow>

class ImageList;
class QLabel;
class QListWidget;
class QPushButton;
class RadioGroup;
struct LanguageDecoration;

// The main window (objectName "tpform"): the two program lists, the kind
// buttons and the property panel of the current item, and the menu.
class Ttpform : public QMainWindow
{
    Q_OBJECT
public:
    explicit Ttpform(QWidget* parent = nullptr);

    QLabel* productLabel() const { return m_lbl4; }
    ImageList* flags() const { return m_il1; }

    // The flag, the YES/NO captions of the panel's choices and the size of
    // the commit button, as the chosen language wants them.
    void applyLanguageDecoration(const LanguageDecoration& decoration, const QString& yesNoText);

Q_SIGNALS:
    void firstShown();
    void closed();
    void languageRequested();
    void historyRequested();
    void portSettingsRequested();
    void contactRequested();
    void upgradeRequested();
    void faqRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildAreaA();
    QWidget* buildAreaB();
    QWidget* buildAreaC();
    void buildMenu();

    bool m_shown = false;
    QLabel* m_lbl4 = nullptr;
    ImageList* m_il1 = nullptr;
    QPushButton* m_flagButton = nullptr;
    QPushButton* m_ok = nullptr;
    RadioGroup* m_rg1 = nullptr;
    RadioGroup* m_rg2 = nullptr;
    RadioGroup* m_cxrdgrp1 = nullptr;
};
