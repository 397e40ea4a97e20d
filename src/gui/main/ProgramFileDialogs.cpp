/*
 * Saves and opens the editing program's file through dialogs that start in a program folder under
 * the home, and remembers the last file of each program kind. saveTo and openFile are the only
 * places that call ProgramFile, and they share m_context. Saving fills it with the stored hours
 * and the sign choice. Opening reads the hours into it and hands them to the hours or periods
 * window. setFile records the path, adds it to the recent list in the ini file and emits
 * fileChanged. mayClose and mayReplace ask Save, Discard or Cancel, and UnsavedPrograms decides
 * from the answer and the number of saves that succeeded.
 */
#include "ProgramFileDialogs.h"

#include "IniFile.h"
#include "Logging.h"
#include "ProgramFile.h"
#include "ProgramFolders.h"
#include "RecentProgramFiles.h"
#include "SignChoice.h"
#include "SpecialPeriods.h"
#include "Translation.h"
#include "UnsavedPrograms.h"
#include "WorkingHours.h"
#include "settings/TnewTime.h"
#include "settings/TtimeForm.h"
#include "widgets/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Opening returns the chosen path or an empty string. Saving appends ".db" only when the name has
// no suffix: "show" becomes "show.db", while "show.txt" stays as it is.
QString askForFile(QWidget* parent, const QString& folder, bool save)
{
    const QString filter = QStringLiteral("*.db");
    if (!save)
        return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    QString path = QFileDialog::getSaveFileName(parent, QString(), folder, filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".db");
    return path;
}

} // namespace

ProgramFileDialogs::ProgramFileDialogs(const Home& home, const SharedTexts& texts, ProgramStore& store,
                                       SignChoice& choice, TtimeForm& hours, TnewTime& periods, QWidget* parent)
    : QObject(parent)
    , m_home(home)
    , m_texts(texts)
    , m_store(store)
    , m_choice(choice)
    , m_hours(hours)
    , m_periods(periods)
    , m_parent(parent)
    , m_chooser(askForFile)
{
    // Set again in saveTo and openFile, so each file operation uses the home directory as it is at
    // that moment.
    m_context.home = m_home.dir();
    // A cleared program forgets its file, so the next saveProgram asks for one. The empty path
    // skips the recent list, but fileChanged is still emitted.
    connect(&m_store, &ProgramStore::programCleared, this, [this](ProgramKind kind) { setFile(kind, QString()); });
}

QString ProgramFileDialogs::folderOfEditing() const
{
    const ProgramKind kind = m_store.editing;
    // The sign class comes from the first item when the program has any, otherwise from the
    // current choice.
    const int signClass = m_store.itemCount(kind) > 0 ? m_store.table(kind).slot(0).XBXCarray : m_choice.currentClass;
    return ProgramFolders::relative(kind, signClass);
}

QString ProgramFileDialogs::startFolder(const QString& path)
{
    QString error;
    const QString folder = ProgramFolders::ensureRelative(m_home.dir(), path, &error);
    // An empty folder counts as failure and the error text is shown.
    if (folder.isEmpty())
        warn(error);
    return folder;
}

void ProgramFileDialogs::warn(const QString& text) const
{
    MessageBox::warning(m_parent, m_texts.text(QStringLiteral("SystemMSG")), text);
}

bool ProgramFileDialogs::SaveNewDATA(const QString& path)
{
    const QString folder = startFolder(path);
    if (folder.isEmpty())
        return false;
    const QString file = m_chooser(m_parent, folder, true);
    // A cancelled dialog saves nothing.
    if (file.isEmpty())
        return false;
    return saveTo(file, m_store.editing);
}

bool ProgramFileDialogs::saveProgram(ProgramKind kind)
{
    // A program that already has a file is saved there without a dialog.
    if (!m_files[int(kind)].isEmpty())
        return saveTo(m_files[int(kind)], kind);
    // Uses the same class rule as folderOfEditing, but for `kind` instead of the editing program.
    const int signClass = m_store.itemCount(kind) > 0 ? m_store.table(kind).slot(0).XBXCarray : m_choice.currentClass;
    const QString folder = startFolder(ProgramFolders::relative(kind, signClass));
    if (folder.isEmpty())
        return false;
    const QString file = m_chooser(m_parent, folder, true);
    // The short-circuit keeps a cancelled dialog from saving.
    return !file.isEmpty() && saveTo(file, kind);
}

UnsavedPrograms::Answer ProgramFileDialogs::askToSave(const QString& question)
{
    const QMessageBox::StandardButton button = MessageBox::saveDiscardCancel(
        m_parent, m_texts.text(QStringLiteral("SystemMSG")), question, m_texts.text(QStringLiteral("CloseSave")),
        m_texts.text(QStringLiteral("CloseDiscard")), m_texts.text(QStringLiteral("CloseCancel")));
    // Any button other than Save or Discard, including closing the box, counts as Cancel.
    return button == QMessageBox::Save      ? UnsavedPrograms::Answer::Save
           : button == QMessageBox::Discard ? UnsavedPrograms::Answer::Discard
                                            : UnsavedPrograms::Answer::Cancel;
}

bool ProgramFileDialogs::mayClose()
{
    const QList<ProgramKind> unsaved = UnsavedPrograms::of(m_store);
    if (unsaved.isEmpty())
        return true;
    QStringList names;
    // One name per unsaved program, joined with ", " into the question.
    for (ProgramKind kind : unsaved)
        names << m_texts.text(kind == ProgramKind::Normal ? QStringLiteral("ProgramName")
                                                          : QStringLiteral("ProgramCName"));
    const UnsavedPrograms::Answer answer =
        askToSave(m_texts.text(QStringLiteral("AskSaveClose")).arg(names.join(QStringLiteral(", "))));
    int saved = 0;
    if (answer == UnsavedPrograms::Answer::Save) {
        // Saves in order and stops at the first failure. For example, if Normal is saved and the
        // Special dialog is cancelled, saved is 1 of 2, and UnsavedPrograms::mayClose decides with
        // that count.
        for (ProgramKind kind : unsaved) {
            if (!saveProgram(kind))
                break;
            ++saved;
        }
    }
    return UnsavedPrograms::mayClose(unsaved, answer, saved);
}

bool ProgramFileDialogs::mayReplace(ProgramKind kind)
{
    const QList<ProgramKind> unsaved = {kind};
    if (!UnsavedPrograms::of(m_store).contains(kind))
        return true;
    const UnsavedPrograms::Answer answer = askToSave(m_texts.text(QStringLiteral("AskSavetext")));
    // A save is only tried on Save, and the count is 1 only when it succeeded.
    const int saved = answer == UnsavedPrograms::Answer::Save && saveProgram(kind) ? 1 : 0;
    return UnsavedPrograms::mayClose(unsaved, answer, saved);
}

QStringList ProgramFileDialogs::recentFiles() const
{
    // The ini file is read on each call.
    return RecentProgramFiles::load(IniFile(m_home.iniPath()));
}

void ProgramFileDialogs::setFile(ProgramKind kind, const QString& file)
{
    // m_files is indexed by int(kind).
    m_files[int(kind)] = file;
    if (!file.isEmpty()) {
        IniFile ini(m_home.iniPath());
        QString error;
        // The file itself was written or read: a list that could not follow is no failure of it.
        if (!RecentProgramFiles::remember(ini, file, &error))
            qCWarning(lcShell) << error;
    }
    Q_EMIT fileChanged(kind);
}

bool ProgramFileDialogs::saveTo(const QString& file, ProgramKind kind)
{
    m_context.home = m_home.dir();
    // The hours as stored, whether or not their window was opened in this run.
    const IniFile ini(m_home.iniPath());
    // The hours come from the ini file, not from the open windows. Special uses the periods as of
    // today's date.
    m_context.hoursSnapshot = kind == ProgramKind::Normal ? WorkingHours::load(ini).snapshot()
                                                          : SpecialPeriods::load(ini, QDate::currentDate()).snapshot();
    m_context.signChoice = m_choice.chosenOnceMark;
    m_context.signClass = m_choice.currentClass;
    QString error;
    if (!ProgramFile::save(file, m_store, kind, m_context, &error)) {
        warn(error);
        return false;
    }
    // The program is already marked saved by the time fileChanged is emitted.
    m_store.setSaved(kind);
    setFile(kind, file);
    return true;
}

bool ProgramFileDialogs::OpenNewDATA(const QString& path)
{
    const QString folder = startFolder(path);
    if (folder.isEmpty())
        return false;
    const QString file = m_chooser(m_parent, folder, false);
    return !file.isEmpty() && openFile(file);
}

bool ProgramFileDialogs::openFile(const QString& file)
{
    // The file always replaces the program being edited.
    const ProgramKind kind = m_store.editing;
    m_context.home = m_home.dir();
    // The hours go through their window, which shows them and keeps them.
    m_context.restoreHours = false;
    QString error;
    if (!ProgramFile::open(file, m_store, kind, m_context, &error)) {
        warn(error);
        return false;
    }
    // The file is recorded before the hours are written and before programOpened is emitted.
    setFile(kind, file);
    if (kind == ProgramKind::Special)
        m_periods.Writeini(m_context.hoursSnapshot);
    else
        m_hours.Writeini(m_context.hoursSnapshot);
    Q_EMIT programOpened(kind);
    return true;
}
