/*
 * Loads the translations of one language from its INI file in a language folder and lists the
 * languages found there. SharedTexts keeps message texts by key: the constructor seeds English
 * defaults, reload overlays the Message and NewMessage sections of a language file on them, and
 * text fills a message's placeholders with its arguments. reload remembers the path, size and
 * times of the file it last read and skips a file that matches them. Language names also select a
 * decoration row and a FAQ document, which is looked for in the home, the shipped share folder and
 * the executable's folder.
 */
#include "Translation.h"

#include "Home.h"

#include <QFileInfo>

#include <QDir>

namespace {

const QString kMessage = QStringLiteral("Message");
const QString kNewMessage = QStringLiteral("NewMessage");
const QString kTranslations = QStringLiteral("Translations");

// No text of a window is longer; a language file that holds longer ones
// would only cost the memory and the time of every window that shows them.
QString bounded(QString text)
{
    // Text up to kMaxTextLength passes unchanged; longer text keeps only its first kMaxTextLength
    // characters.
    if (text.size() > TranslationFile::kMaxTextLength)
        text.truncate(TranslationFile::kMaxTextLength);
    return text;
}

} // namespace

// The file is languageDir/<language>.ini, e.g. "lang" and "ENGLISH" give lang/ENGLISH.ini.
TranslationFile::TranslationFile(const QString& languageDir, const QString& language)
    : m_language(language)
    , m_ini(QDir(languageDir).filePath(language + QStringLiteral(".ini")))
{
}

QString TranslationFile::translation(const QString& key, const QString& current) const
{
    // current is returned when the Translations section lacks the key; it passes through bounded
    // too, so a long fallback is cut as well.
    return bounded(m_ini.readString(kTranslations, key, current));
}

QStringList TranslationFile::languages(const QString& languageDir)
{
    // Only plain files matching *.ini, sorted by name without regard to case.
    const QStringList files =
        QDir(languageDir).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& file : files) {
        // The name below drops exactly four characters, so only names that end in ".ini", in any
        // case, are kept.
        if (!file.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
            continue;
        // E.g. "ENGLISH.ini" gives "ENGLISH".
        const QString name = file.left(file.size() - 4);
        // Only these two spellings are skipped; other mixes of case are listed.
        if (name == QLatin1String("DUDivadav") || name == QLatin1String("dudivadav"))
            continue;
        names << name;
    }
    return names;
}

const QStringList& SharedTexts::messageKeys()
{
    // Built once on the first call and returned by reference after that; reload reads these keys
    // from the Message section.
    static const QStringList keys = {
        QStringLiteral("Sending"),       QStringLiteral("SendingOk"),   QStringLiteral("AnswerError"),
        QStringLiteral("SystemMSG"),     QStringLiteral("DeleteALL"),   QStringLiteral("Typetext"),
        QStringLiteral("Savehint"),      QStringLiteral("Sendhint"),    QStringLiteral("YES_NO"),
        QStringLiteral("StartPreview"),  QStringLiteral("StopPreview"), QStringLiteral("nofile"),
        QStringLiteral("NoAnswer"),      QStringLiteral("SetError"),    QStringLiteral("portSetError"),
        QStringLiteral("portopenError"), QStringLiteral("strlenError"),
    };
    return keys;
}

const QStringList& SharedTexts::newMessageKeys()
{
    // Built once like messageKeys; reload reads these keys from the NewMessage section.
    static const QStringList keys = {
        QStringLiteral("ProgramName"),
        QStringLiteral("ProgramCName"),
        QStringLiteral("AskSavetext"),
        // Closing the editor over unsaved programs.
        QStringLiteral("AskSaveClose"),
        QStringLiteral("CloseSave"),
        QStringLiteral("CloseDiscard"),
        QStringLiteral("CloseCancel"),
        QStringLiteral("HISTORYTIME"),
        QStringLiteral("HISTORYNAME"),
        QStringLiteral("AskTimeClose"),
        QStringLiteral("LinkBusy"),
        QStringLiteral("PortBusy"),
        QStringLiteral("FaqMissing"),
        QStringLiteral("HISTORYRESULT"),
        QStringLiteral("HISTORYOK"),
        QStringLiteral("HISTORYFAILED"),
        QStringLiteral("HISTORYUNKNOWN"),
        QStringLiteral("HISTORYCANCELLED"),
        QStringLiteral("HISTORYSIGNS"),
        // A send under way: the sign and step, a repeated attempt, its cancel.
        QStringLiteral("SendStep"),
        QStringLiteral("SendAttempt"),
        QStringLiteral("SendCancelled"),
        QStringLiteral("CloseDuringSend"),
        // The outcomes of an upgrade.
        QStringLiteral("UpgradeComplete"),
        QStringLiteral("UpgradeRestart"),
        QStringLiteral("UpgradeLatest"),
        QStringLiteral("UpgradeIncompatible"),
        QStringLiteral("UpgradeFailed"),
        QStringLiteral("UpgradeAnimationFailed"),
        QStringLiteral("UpgradeCancelled"),
        QStringLiteral("UpgradeCancel"),
        // A package refused for holding nothing to send.
        QStringLiteral("UpgradeEmpty"),
        // Why the demonstration sign did not start.
        QStringLiteral("DemoSignKnown"),
        QStringLiteral("DemoNotStarted"),
        // The mark of the demonstration sign in the list of known signs.
        QStringLiteral("DemoMark"),
        // A GIF cut at its length limit: the minutes recorded, how long the whole plays.
        QStringLiteral("GifCutProgram"),
        QStringLiteral("GifCutItem"),
        QStringLiteral("LengthMoreThan"),
        // Where a GIF was saved.
        QStringLiteral("GifSaved"),
        // A GIF being recorded: how much of the program so far.
        QStringLiteral("GifRecording"),
        // An animation item whose file cannot be played: its kind code.
        QStringLiteral("AnimationNotPlayed"),
        // Why the editor does not trust its lock or socket and does not start.
        QStringLiteral("InstanceForeignOwner"),
        QStringLiteral("InstanceOpenFolder"),
        // Another editor holds the data folder and does not answer.
        QStringLiteral("InstanceNoAnswer"),
        // The steps of a send and what went wrong, in the user's words.
        QStringLiteral("StepSynchronisation"),
        QStringLiteral("StepClock"),
        QStringLiteral("StepBrightness"),
        QStringLiteral("StepWorkingHours"),
        QStringLiteral("StepSpecialPeriods"),
        QStringLiteral("StepSwitchOffTime"),
        QStringLiteral("StepSwitchOnTime"),
        QStringLiteral("StepRandomList"),
        QStringLiteral("StepRandomPlay"),
        QStringLiteral("StepItemPage"),
        QStringLiteral("StepItem"),
        QStringLiteral("StepItemAlone"),
        QStringLiteral("StepProgram"),
        QStringLiteral("StepStart"),
        QStringLiteral("StepPort"),
        QStringLiteral("StepHistory"),
        QStringLiteral("CausePortMissing"),
        QStringLiteral("CausePortInUse"),
        QStringLiteral("CauseSignNotRunning"),
        QStringLiteral("CauseNoAnswer"),
        QStringLiteral("CauseWrongAnswer"),
        QStringLiteral("CauseOverflow"),
        QStringLiteral("CausePortLost"),
        QStringLiteral("CauseBusy"),
        QStringLiteral("CauseCancelled"),
        QStringLiteral("CauseNotStarted"),
        QStringLiteral("CauseOther"),
        // A text item that shows cut on the sign with its effect.
        QStringLiteral("TextCut"),
        // The kinds of entry a file dialog lists, which Qt's own translations lack.
        QStringLiteral("QtFolder"),
        QStringLiteral("QtDrive"),
        QStringLiteral("QtAlias"),
        QStringLiteral("QtFileFolder"), // Windows' words for the same
        QStringLiteral("QtShortcut"),
        // A USB adapter slow to pass on answers: its port, its timer, how to lower it.
        QStringLiteral("LatencyHint"),
    };
    return keys;
}

const QStringList& SharedTexts::exportedMessageKeys()
{
    // All nine keys are also among messageKeys, so their texts come from the Message section.
    static const QStringList keys = {
        QStringLiteral("nofile"),       QStringLiteral("Sending"),       QStringLiteral("NoAnswer"),
        QStringLiteral("AnswerError"),  QStringLiteral("SetError"),      QStringLiteral("SendingOk"),
        QStringLiteral("portSetError"), QStringLiteral("portopenError"), QStringLiteral("strlenError"),
    };
    return keys;
}

// reload passes each key's current text as the fallback, so a language file that lacks one of
// these keys still shows this English; keys without a default stay out of m_texts until a file
// supplies them.
SharedTexts::SharedTexts()
{
    // Texts a language file made before them may lack: better English than an empty box.
    m_texts.insert(QStringLiteral("LinkBusy"),
                   QStringLiteral("A send to the signs is already running. Try again when it has ended."));
    m_texts.insert(QStringLiteral("PortBusy"), QStringLiteral("Another program is sending through %1 (%2). Nothing "
                                                              "was sent; try again when it has ended."));
    m_texts.insert(QStringLiteral("FaqMissing"), QStringLiteral("The document %1 is missing."));
    m_texts.insert(QStringLiteral("HISTORYRESULT"), QStringLiteral("Outcome"));
    m_texts.insert(QStringLiteral("HISTORYOK"), QStringLiteral("Sent"));
    m_texts.insert(QStringLiteral("HISTORYFAILED"), QStringLiteral("Failed: %1"));
    m_texts.insert(QStringLiteral("HISTORYUNKNOWN"), QStringLiteral("Not finished"));
    m_texts.insert(QStringLiteral("HISTORYCANCELLED"), QStringLiteral("Cancelled"));
    m_texts.insert(QStringLiteral("HISTORYSIGNS"), QStringLiteral("Signs"));
    m_texts.insert(QStringLiteral("SendStep"), QStringLiteral("%1: %2"));
    m_texts.insert(QStringLiteral("SendAttempt"), QStringLiteral("(attempt %1)"));
    m_texts.insert(QStringLiteral("SendCancelled"), QStringLiteral("The send was cancelled"));
    m_texts.insert(QStringLiteral("CloseDuringSend"),
                   QStringLiteral("A send to the signs is running. Cancel it and quit?"));
    m_texts.insert(QStringLiteral("DemoSignKnown"),
                   QStringLiteral("A sign is registered: the demonstration sign is only for trying the editor without "
                                  "a sign."));
    m_texts.insert(QStringLiteral("DemoNotStarted"), QStringLiteral("The demonstration sign cannot start: %1"));
    m_texts.insert(QStringLiteral("GifSaved"), QStringLiteral("The GIF was saved as %1."));
    m_texts.insert(QStringLiteral("DemoMark"), QStringLiteral("(demonstration)"));
    m_texts.insert(QStringLiteral("LatencyHint"),
                   QStringLiteral("The USB adapter on %1 holds what it receives for %2 ms before passing it on, which "
                                  "slows every send. Lower its latency timer to 1 or 2 ms: Device Manager → Ports "
                                  "(COM & LPT) → %1 → Properties → Port Settings → Advanced → Latency Timer (msec)."));
    m_texts.insert(QStringLiteral("InstanceForeignOwner"),
                   QStringLiteral("%1 belongs to the user %2, not to you. The editor does not trust it and does not "
                                  "start."));
    m_texts.insert(QStringLiteral("InstanceOpenFolder"),
                   QStringLiteral("Other users can enter the folder %1. The editor does not trust it and does not "
                                  "start."));
}

// Texts come from whatever the last reload or the constructor left in m_texts.
QString SharedTexts::text(const LocalText& text) const
{
    // With no key the arguments themselves are the message, e.g. {"COM3", "busy"} gives "COM3:
    // busy".
    if (text.key.isEmpty())
        return text.args.join(QStringLiteral(": "));
    // A key that is not held gives an empty string, which the arguments cannot fill.
    QString said = m_texts.value(text.key);
    // Each argument fills the lowest-numbered placeholder still in the text, so the first goes to
    // %1 and the second to %2, e.g. PortBusy with {"COM3", "X"}.
    for (const QString& arg : text.args)
        said = said.arg(arg);
    return said;
}

void SharedTexts::reload(const IniFile& file)
{
    const QFileInfo info(file.path());
    // A missing file is recorded with size and times of -1.
    const Loaded loaded{file.path(), info.exists() ? info.size() : -1,
                        info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1,
                        info.exists() ? info.metadataChangeTime().toMSecsSinceEpoch() : -1};
    // The file is read again only when its path, size, modification time or metadata change time
    // differ from the last load; a missing file has size -1 and so is never skipped.
    if (loaded.size >= 0 && loaded == m_loaded)
        return;
    m_loaded = loaded;
    // Each key falls back to the text it already has, so a key the new file lacks keeps the
    // default or the text of an earlier file, even one of another language.
    for (const QString& key : messageKeys())
        m_texts.insert(key, bounded(file.readString(kMessage, key, m_texts.value(key))));
    for (const QString& key : newMessageKeys())
        m_texts.insert(key, bounded(file.readString(kNewMessage, key, m_texts.value(key))));
}

LanguageDecoration LanguageDecoration::forLanguage(const QString& language)
{
    struct Row
    {
        const char* language;
        LanguageDecoration decoration;
    };
    // Lookup is by exact, case-sensitive name; "DUTCH" and "NEDERLANDS" share their first value
    // but differ in the second.
    static const Row rows[] = {
        {"FRANCAIS", {0, true, 8}}, {"ENGLISH", {1, true, 8}}, {"SPANISH", {2, false, 8}},   {"ITALIANO", {3, true, 7}},
        {"GERMAN", {4, false, 8}},  {"DUTCH", {5, false, 8}},  {"NEDERLANDS", {5, true, 8}},
    };
    for (const Row& row : rows) {
        if (language == QLatin1String(row.language))
            return row.decoration;
    }
    // A language not in the table gets a default-constructed decoration.
    return {};
}

YesNoCaptions YesNoCaptions::fromText(const QString& text)
{
    // The first three characters and everything from the fifth on, the fourth being skipped as the
    // separator, e.g. "Oui Non" gives "Oui" and "Non"; a text shorter than five characters leaves
    // the second part empty.
    return {text.left(3), text.mid(4)};
}

// Exact names only: any other language, e.g. "SPANISH" which has a decoration row, has no document
// and gets an empty string.
QString faqDocumentFor(const QString& language)
{
    if (language == QLatin1String("FRANCAIS"))
        return QStringLiteral("FAQ/FAQ_fr.pdf");
    if (language == QLatin1String("ENGLISH"))
        return QStringLiteral("FAQ/FAQ_en.pdf");
    if (language == QLatin1String("NEDERLANDS"))
        return QStringLiteral("FAQ/FAQ_hol.pdf");
    if (language == QLatin1String("ITALIANO"))
        return QStringLiteral("FAQ/FAQ_it.pdf");
    return {};
}

QString faqDocumentPath(const QString& homeDir, const QString& executableDir, const QString& language)
{
    const QString document = faqDocumentFor(language);
    // Without a document for the language there is nothing to search for, and the caller gets an
    // empty path.
    if (document.isEmpty())
        return {};
    const QString inHome = QDir(homeDir).filePath(document);
    QStringList places = {inHome, QDir(executableDir).filePath(document)};
    // The shipped share folder, when Home::shareDir gives one, is searched second, between the
    // home and the executable's folder.
    if (const QString shipped = Home::shareDir(executableDir); !shipped.isEmpty())
        places.insert(1, QDir(shipped).filePath(document));
    for (const QString& place : std::as_const(places)) {
        if (QFileInfo(place).isFile())
            return place;
    }
    // When no place holds the file the home's path is still returned, though nothing exists there.
    return inHome;
}
