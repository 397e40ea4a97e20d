#pragma once

#include "Home.h"
#include "ProgramFileContext.h"
#include "ProgramStore.h"
#include "UnsavedPrograms.h"

#include <QObject>
#include <functional>

class SharedTexts;
class SignChoice;
class TnewTime;
class TtimeForm;
class QWidget;

// The editor's program files: the editing program saved and opened through
// a file dialog that starts in a program folder of the home, the hours
// windows taking the hours a file holds.
class ProgramFileDialogs : public QObject
{
    Q_OBJECT
public:
    // Asks for a file in `folder`; empty when the user cancels.
    using Chooser = std::function<QString(QWidget* parent, const QString& folder, bool save)>;

    ProgramFileDialogs(const Home& home, const SharedTexts& texts, ProgramStore& store, SignChoice& choice,
                       TtimeForm& hours, TnewTime& periods, QWidget* parent);

    // `path`: a program folder relative to the home ("Data1/XB"), created when missing.
    bool SaveNewDATA(const QString& path);
    bool OpenNewDATA(const QString& path);
    // Opens `file` into the editing program, as OpenNewDATA does once a file is chosen.
    bool openFile(const QString& file);
    // Saves a program to the file it was last saved to or opened from; asks
    // for one, in its program folder, when it has none. False when not saved.
    bool saveProgram(ProgramKind kind);
    // The editor is closing: asks whether to save the programs with unsaved
    // changes, and saves them when told. False when the editor stays open
    // (cancelled, or a save that did not happen).
    bool mayClose();
    // Another file is about to replace the program: asks whether to save its
    // unsaved changes first. False when it stays (cancelled, or not saved).
    bool mayReplace(ProgramKind kind);
    // The file of a program: the one it was last saved to or opened from.
    QString fileOf(ProgramKind kind) const { return m_files[int(kind)]; }
    // The files last saved or opened that are still there, newest first.
    QStringList recentFiles() const;
    // The folder of the editing program for the sign class at its first position.
    QString folderOfEditing() const;

    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The hours a file carries, kept between files.
    ProgramFileContext& context() { return m_context; }

Q_SIGNALS:
    void programOpened(ProgramKind kind);
    void fileChanged(ProgramKind kind);

private:
    // The dialog's folder, created when missing; empty after a message.
    QString startFolder(const QString& path);
    bool saveTo(const QString& file, ProgramKind kind);
    void setFile(ProgramKind kind, const QString& file);
    // Save, Discard or Cancel for these unsaved programs.
    UnsavedPrograms::Answer askToSave(const QString& question);
    void warn(const QString& text) const;

    Home m_home;
    const SharedTexts& m_texts;
    ProgramStore& m_store;
    SignChoice& m_choice;
    TtimeForm& m_hours;
    TnewTime& m_periods;
    QWidget* m_parent;
    Chooser m_chooser;
    ProgramFileContext m_context;
    // The file of each program, by ProgramKind; empty before a save or an open.
    QString m_files[2];
};
