#pragma once

#include "HistoryRestore.h"
#include "Home.h"
#include "ProgramStore.h"

#include <QDialog>
#include <functional>

class HistoryListModel;
class QPushButton;
class QTableView;
class SharedTexts;
struct CopyDataCommand;

// The history of sends (objectName "frmHistory"): the list, newest first,
// with how each send went; re-applying the selected record, clearing the
// history, and restoring the current programs for other programs' commands.
// The records and their restoring are HistoryDatabase's and HistoryRestore's;
// what follows a restore in the editor (the send, the lists) the shell does.
class TfrmHistory : public QDialog
{
    Q_OBJECT
public:
    TfrmHistory(const Home& home, ProgramStore& store, const SharedTexts& texts, QWidget* parent = nullptr);
    ~TfrmHistory() override;

    QTableView* grid() const { return m_grid; }
    HistoryListModel* model() const { return m_model; }
    QPushButton* currentProgramButton() const { return m_button1; }
    QPushButton* currentNormalButton() const { return m_button2; }
    QPushButton* currentSpecialButton() const { return m_button3; }
    // The record restored last.
    const openHistory& SysopenHistory() const { return m_sysopenHistory; }

    // Asked before a program record replaces the editing program of that
    // kind: false when the user keeps the unsaved work (the shell gives the
    // file dialogs' Save / Discard / Cancel question).
    void setReplaceCheck(std::function<bool(ProgramKind)> mayReplace) { m_mayReplace = std::move(mayReplace); }

    void showIfHidden();
    void showAndRaise();
    // The commands other programs send to the running editor.
    void runCommand(const CopyDataCommand& command);

    // Fills the grid from the history, newest first, and selects the newest.
    void ShowAllList();
    // "btn1": restores the selected record and asks for its send.
    void reapplySelected();
    // "btnBitBtn3": empties the history and its program copies.
    void clearHistory();
    // Button1 to Button3: the current programs back, without sending.
    void restoreCurrent(HistoryRestore::Current which);
    // While a send runs nothing is re-applied, restored or cleared.
    void setSendRunning(bool running);

Q_SIGNALS:
    // A record was restored: its send is to start, to the recorded signs.
    void reapplyRequested(int kind, const QStringList& signs);
    // A program was replaced by one of the history.
    void programRestored(ProgramKind kind);

protected:
    void showEvent(QShowEvent* event) override;

public:
    // The column titles and outcomes in the language of the shared texts.
    void retitle();

private:
    void warn(const QString& text);

    Home m_home;
    ProgramStore& m_store;
    const SharedTexts& m_texts;
    std::function<bool(ProgramKind)> m_mayReplace;
    openHistory m_sysopenHistory;
    HistoryListModel* m_model;
    QTableView* m_grid;
    bool m_sendRunning = false;
    QPushButton* m_btn1;
    QPushButton* m_btnBitBtn3;
    QPushButton* m_button1;
    QPushButton* m_button2;
    QPushButton* m_button3;
};
