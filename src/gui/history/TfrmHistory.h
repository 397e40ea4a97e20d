#pragma once

#include <QDialog>

class QPushButton;
struct CopyDataCommand;

// The history of sends (objectName "frmHistory").
class TfrmHistory : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHistory(QWidget* parent = nullptr);

    QPushButton* currentProgramButton() const { return m_button1; }
    QPushButton* currentNormalButton() const { return m_button2; }
    QPushButton* currentSpecialButton() const { return m_button3; }

    void showIfHidden();
    void showAndRaise();
    // The commands other programs send to the running editor.
    void runCommand(const CopyDataCommand& command);

private:
    QPushButton* m_button1;
    QPushButton* m_button2;
    QPushButton* m_button3;
};
