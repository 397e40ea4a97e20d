// The application shell's rules without windows: command texts, languages,
// shared texts, decorations, the data folder and the single instance.

#include "CopyDataCommand.h"
#include "Home.h"
#include "IniFile.h"
#include "QtTranslation.h"
#include "ShellSettings.h"
#include "SingleInstance.h"
#include "StartDecision.h"
#include "Translation.h"

#include "support/BesideTheEventLoop.h"
#include "support/DeadLockFile.h"
#include "support/TestFiles.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// These declarations let the QTest data columns and QFETCH carry these types. Any type passed to
// addColumn must be declared here, including std::optional<QString> for the copy-data rows, where
// an empty optional means the block was refused.
Q_DECLARE_METATYPE(CopyDataCommand::Kind)
Q_DECLARE_METATYPE(SingleInstance::Delivery)
Q_DECLARE_METATYPE(SingleInstance::Claim)
Q_DECLARE_METATYPE(StartDecision::Block)
Q_DECLARE_METATYPE(StartDecision)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestShellCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs each private slot as a test. A slot ending in _data supplies the rows for the
    // slot of the same name without that suffix, and the slot then runs once per row.
    void qtsMissingTextsComeFromTheLanguageFile();
    void copyDataCommand_data();
    void copyDataCommand();
    void copyDataBlock_data();
    void copyDataBlock();
    void secondStart_data();
    void secondStart();
    void languageList();
    void sharedTextsKeepCurrentWhenKeyMissing();
    void decorations_data();
    void decorations();
    void yesNoCaptions_data();
    void yesNoCaptions();
    void faqDocument_data();
    void faqDocument();
    void firstStartLanguageFollowsTheSystem_data();
    void firstStartLanguageFollowsTheSystem();
    void seedNeverOverwrites();
    void homeChoice_data();
    void homeChoice();
    void userDirBelowApplicationData();
    void temporaryBitmapsOnlyInTheHome();
    void singleInstanceHandOver();
    void singleInstanceIsPerHome();
    void singleInstanceClaimIsExclusive();
    void singleInstanceTakesOverADeadInstancesLock_data();
    void singleInstanceTakesOverADeadInstancesLock();
    void burstOfCommandsWhileTheEditorIsBusy();
};

// The rows fix the parser's reading. A ProgramShow with a character before it is not recognised,
// while HistoryShow is found inside a longer text. CurrenShow needs a digit after it:
// "CurrenShowA" and a bare "CurrenShow" are refused rather than read as 0. The text
// "CurrenShow1CurrenShow" still yields 1.
void TestShellCore::copyDataCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CopyDataCommand::Kind>("kind");
    QTest::addColumn<int>("number");

    QTest::newRow("program") << "ProgramShow" << CopyDataCommand::ProgramShow << 0;
    QTest::newRow("program in a longer text") << "xProgramShow" << CopyDataCommand::None << 0;
    QTest::newRow("normal program") << "CurrenShow0" << CopyDataCommand::CurrenShow << 0;
    QTest::newRow("special program") << "CurrenShow1" << CopyDataCommand::CurrenShow << 1;
    QTest::newRow("other number") << "CurrenShow7" << CopyDataCommand::CurrenShow << 7;
    QTest::newRow("every occurrence removed") << "CurrenShow1CurrenShow" << CopyDataCommand::CurrenShow << 1;
    QTest::newRow("letter after it") << "CurrenShowA" << CopyDataCommand::None << 0;
    QTest::newRow("nothing after it") << "CurrenShow" << CopyDataCommand::None << 0;
    QTest::newRow("history") << "HistoryShow" << CopyDataCommand::HistoryShow << 0;
    QTest::newRow("history inside a text") << "please HistoryShow now" << CopyDataCommand::HistoryShow << 0;
    QTest::newRow("unknown") << "Hello" << CopyDataCommand::None << 0;
    QTest::newRow("empty") << "" << CopyDataCommand::None << 0;
}

// The number is compared even for refused texts, so a None command must leave number at 0. An
// unknown command never carries a stray digit.
void TestShellCore::copyDataCommand()
{
    QFETCH(QString, text);
    QFETCH(CopyDataCommand::Kind, kind);
    QFETCH(int, number);
    const CopyDataCommand command = CopyDataCommand::parse(text);
    QCOMPARE(command.kind, kind);
    QCOMPARE(command.number, number);
}

namespace {

// Builds a block from raw UTF-16 code units in host byte order; length counts units, so the byte
// count is twice it. Unlike a QString, it keeps an embedded NUL and what follows. For example,
// u"CurrenShow1\0junk" with 16 units gives 32 bytes.
QByteArray utf16(const char16_t* text, qsizetype length)
{
    return QByteArray(reinterpret_cast<const char*>(text), length * 2);
}

} // namespace

// The block another program copies to the editor's window, as it arrives.
void TestShellCore::copyDataBlock_data()
{
    // An empty optional means textFromBlock refused the block. An optional holding an empty
    // QString means the block was taken but held no text. The rows keep those two outcomes apart.
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<std::optional<QString>>("text");

    // blockFromText makes the block the way senders do, so this row checks the round trip between
    // the two functions.
    const QByteArray history = CopyDataCommand::blockFromText(QStringLiteral("HistoryShow"));
    QTest::newRow("as senders make it") << history << std::optional<QString>(QStringLiteral("HistoryShow"));
    // Of the 16 units, reading stops at the NUL after the eleventh, so "junk" is dropped.
    QTest::newRow("ends at the first NUL")
        << utf16(u"CurrenShow1\0junk", 16) << std::optional<QString>(QStringLiteral("CurrenShow1"));
    // With no NUL at all, all 11 units (22 bytes) become the text.
    QTest::newRow("no NUL: the whole block")
        << utf16(u"ProgramShow", 11) << std::optional<QString>(QStringLiteral("ProgramShow"));
    QTest::newRow("not Latin") << CopyDataCommand::blockFromText(QStringLiteral("Pharmacie Müller 药"))
                               << std::optional<QString>(QStringLiteral("Pharmacie Müller 药"));
    // Both an empty block and a block of one NUL unit (two zero bytes) yield a present but empty
    // text.
    QTest::newRow("empty") << QByteArray() << std::optional<QString>(QString());
    QTest::newRow("only a NUL") << QByteArray(2, '\0') << std::optional<QString>(QString());
    // Dropping one byte leaves an odd count, which cannot be whole UTF-16 units, so the block is
    // refused.
    QTest::newRow("odd size: not UTF-16") << history.left(history.size() - 1) << std::optional<QString>();
    // Exactly kMaxBytes bytes are accepted. Each pair of 'A' bytes (0x41, 0x41) reads as the unit
    // 0x4141 in either byte order, giving kMaxBytes/2 characters. Two bytes more, still an even
    // count, is refused.
    QTest::newRow("largest taken") << QByteArray(int(CopyDataCommand::kMaxBytes), 'A')
                                   << std::optional<QString>(
                                          QString(int(CopyDataCommand::kMaxBytes / 2), QChar(0x4141)));
    QTest::newRow("too large") << QByteArray(int(CopyDataCommand::kMaxBytes) + 2, 'A') << std::optional<QString>();
}

void TestShellCore::copyDataBlock()
{
    QFETCH(QByteArray, block);
    QFETCH(std::optional<QString>, text);
    // At an odd address, as a sender's buffer may lie.
    QByteArray shifted = QByteArray(1, 'x') + block;
    // The block is copied behind one extra byte and read from constData()+1, so textFromBlock must
    // not assume two-byte alignment. An empty block is passed as a null pointer with size 0.
    QCOMPARE(CopyDataCommand::textFromBlock(block.isEmpty() ? nullptr : shifted.constData() + 1, block.size()), text);
}

// A start of the editor while another may run: what the shared window block
// and the home's lock say, and whether the start has a parameter.
void TestShellCore::secondStart_data()
{
    using Block = StartDecision::Block;
    using Claim = SingleInstance::Claim;
    // block is what the shared window block holds and claim is the result of taking the home's
    // lock. hasParameters tells whether the start carries a command. expected is the whole
    // decision.
    QTest::addColumn<Block>("block");
    QTest::addColumn<Claim>("claim");
    QTest::addColumn<bool>("hasParameters");
    QTest::addColumn<StartDecision>("expected");

    // Only first stores its own window. alone leaves every flag false and is the expected result
    // when there is no window block at all. The ending lambda copies a decision and adds end.
    StartDecision first;
    first.storeOwnWindow = true;
    StartDecision alone; // first, with no block to store in
    StartDecision byWindow;
    byWindow.restoreByWindow = true;
    StartDecision bySocket;
    bySocket.restoreBySocket = true;
    auto ending = [](StartDecision decision) {
        decision.end = true;
        return decision;
    };

    // Across these rows, a start that restores another editor ends only when it has no parameter.
    // A block naming an editor wins over the lock: even with Claim::First it restores by window.
    QTest::newRow("empty block, home free: first") << Block::Empty << Claim::First << false << first;
    QTest::newRow("empty block, no lock: first") << Block::Empty << Claim::Unprotected << true << first;
    QTest::newRow("editor named: restore it, end")
        << Block::NamesEditor << Claim::AnotherRuns << false << ending(byWindow);
    QTest::newRow("editor named, parameter: restore it, run")
        << Block::NamesEditor << Claim::AnotherRuns << true << byWindow;
    QTest::newRow("editor of another home named: restore it, end")
        << Block::NamesEditor << Claim::First << false << ending(byWindow);
    // The home's editor has taken its lock but not yet stored its window.
    QTest::newRow("empty block, home locked: ask it, end")
        << Block::Empty << Claim::AnotherRuns << false << ending(bySocket);
    QTest::newRow("empty block, home locked, parameter: ask it, run")
        << Block::Empty << Claim::AnotherRuns << true << bySocket;
    // Without a window block there is nowhere to store the window, so a first start sets nothing,
    // and an unprotected start is treated the same way.
    QTest::newRow("no block, home free: first") << Block::Unavailable << Claim::First << false << alone;
    QTest::newRow("no block, home locked: ask it, end")
        << Block::Unavailable << Claim::AnotherRuns << false << ending(bySocket);
    QTest::newRow("no block, no lock: unprotected") << Block::Unavailable << Claim::Unprotected << false << alone;
}

void TestShellCore::secondStart()
{
    QFETCH(StartDecision::Block, block);
    QFETCH(SingleInstance::Claim, claim);
    QFETCH(bool, hasParameters);
    QFETCH(StartDecision, expected);
    // The decision is compared flag by flag, so a failing row reports the flag that differs.
    const StartDecision decision = StartDecision::decide(block, claim, hasParameters);
    QCOMPARE(decision.storeOwnWindow, expected.storeOwnWindow);
    QCOMPARE(decision.restoreByWindow, expected.restoreByWindow);
    QCOMPARE(decision.restoreBySocket, expected.restoreBySocket);
    QCOMPARE(decision.end, expected.end);
}

void TestShellCore::languageList()
{
    // Seven files and a folder are created. Only files ending in .ini count, and the folder named
    // folder.ini must be skipped.
    QTemporaryDir dir;
    // On a file system that ignores case (Windows) the first of the three names is the file's.
    for (const char* name : {"FRANCAIS.ini", "ENGLISH.ini", "Dudivadav.ini", "DUDivadav.ini", "dudivadav.ini",
                             "notes.txt", "ITALIANO.ini"})
        writeFile(dir.filePath(QLatin1String(name)));
    QDir().mkpath(dir.filePath(QStringLiteral("folder.ini")));

    // Languages are the base names without .ini, in an order that ignores case. Names differing
    // only in case appear once, as "Dudivadav".
    const QStringList languages = TranslationFile::languages(dir.path());
    QCOMPARE(languages, QStringList({"Dudivadav", "ENGLISH", "FRANCAIS", "ITALIANO"}));
    // A folder that does not exist gives an empty list rather than an error.
    QVERIFY(TranslationFile::languages(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

// Texts are looked up by key alone, whether they sit in [Message] or [NewMessage]. A reload only
// overwrites the keys the new file has.
void TestShellCore::sharedTextsKeepCurrentWhenKeyMissing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("FRANCAIS.ini")),
              "[Message]\nSendingOk=Envoi réussi\nSystemMSG=Message\n[NewMessage]\nAskSavetext=Enregistrer ?\n");
    writeFile(dir.filePath(QStringLiteral("PARTIAL.ini")), "[Message]\nSystemMSG=System\n");

    SharedTexts shared;
    // Before any reload, an unknown key gives an empty text.
    QVERIFY(shared.text(QStringLiteral("SendingOk")).isEmpty());
    shared.reload(TranslationFile(dir.path(), QStringLiteral("FRANCAIS")).ini());
    QCOMPARE(shared.text(QStringLiteral("SendingOk")), QStringLiteral("Envoi réussi"));
    QCOMPARE(shared.text(QStringLiteral("AskSavetext")), QStringLiteral("Enregistrer ?"));

    // PARTIAL sets only SystemMSG, so SendingOk keeps its French value from the earlier reload.
    shared.reload(TranslationFile(dir.path(), QStringLiteral("PARTIAL")).ini());
    QCOMPARE(shared.text(QStringLiteral("SystemMSG")), QStringLiteral("System"));
    QCOMPARE(shared.text(QStringLiteral("SendingOk")), QStringLiteral("Envoi réussi"));

    // A language without a file changes nothing.
    shared.reload(TranslationFile(dir.path(), QStringLiteral("Chinese")).ini());
    QCOMPARE(shared.text(QStringLiteral("SystemMSG")), QStringLiteral("System"));

    // A text of a megabyte is cut where the file is read, in every section.
    const QByteArray huge(1024 * 1024, 'x');
    // One megabyte goes both into a shared text and into a [Translations] key. Both must come back
    // exactly kMaxTextLength long, whether read through ini() or translation().
    writeFile(dir.filePath(QStringLiteral("HUGE.ini")),
              "[Message]\nSystemMSG=" + huge + "\n[Translations]\ntpform.Caption=" + huge + "\n");
    const TranslationFile file(dir.path(), QStringLiteral("HUGE"));
    shared.reload(file.ini());
    QCOMPARE(shared.text(QStringLiteral("SystemMSG")).size(), TranslationFile::kMaxTextLength);
    QCOMPARE(file.translation(QStringLiteral("tpform.Caption"), QString()).size(), TranslationFile::kMaxTextLength);
}

void TestShellCore::decorations_data()
{
    // Unknown languages get flag -1, no yes/no captions and font size 8. DUTCH and NEDERLANDS
    // share flag 5, but only NEDERLANDS sets yes/no. ITALIANO alone uses size 7, and the
    // lower-case "italiano" is unknown, so names are matched with case.
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<int>("okFontSize");

    QTest::newRow("FRANCAIS") << "FRANCAIS" << 0 << true << 8;
    QTest::newRow("ENGLISH") << "ENGLISH" << 1 << true << 8;
    QTest::newRow("SPANISH") << "SPANISH" << 2 << false << 8;
    QTest::newRow("ITALIANO") << "ITALIANO" << 3 << true << 7;
    QTest::newRow("GERMAN") << "GERMAN" << 4 << false << 8;
    QTest::newRow("DUTCH") << "DUTCH" << 5 << false << 8;
    QTest::newRow("NEDERLANDS") << "NEDERLANDS" << 5 << true << 8;
    QTest::newRow("other") << "Chinese" << -1 << false << 8;
    QTest::newRow("compared with case") << "italiano" << -1 << false << 8;
}

void TestShellCore::decorations()
{
    QFETCH(QString, language);
    const LanguageDecoration decoration = LanguageDecoration::forLanguage(language);
    QTEST(decoration.flagIndex, "flag");
    QTEST(decoration.setYesNo, "yesNo");
    QTEST(decoration.okFontSize, "okFontSize");
}

void TestShellCore::yesNoCaptions_data()
{
    // From "OUI NON" and "YES NO" the two words come back. The four-character "OUI " gives "OUI"
    // and an empty no, and an empty text gives two empty captions.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");

    QTest::newRow("french") << "OUI NON"
                            << "OUI"
                            << "NON";
    QTest::newRow("english") << "YES NO"
                             << "YES"
                             << "NO";
    QTest::newRow("shorter than five") << "OUI "
                                       << "OUI"
                                       << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestShellCore::yesNoCaptions()
{
    QFETCH(QString, text);
    const YesNoCaptions captions = YesNoCaptions::fromText(text);
    QTEST(captions.yes, "yes");
    QTEST(captions.no, "no");
}

// Documents are paths relative to a base folder under FAQ/. SPANISH maps to an empty path, meaning
// nothing is opened.
void TestShellCore::faqDocument_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("document");
    QTest::newRow("FRANCAIS") << "FRANCAIS"
                              << "FAQ/FAQ_fr.pdf";
    QTest::newRow("ENGLISH") << "ENGLISH"
                             << "FAQ/FAQ_en.pdf";
    QTest::newRow("NEDERLANDS") << "NEDERLANDS"
                                << "FAQ/FAQ_hol.pdf";
    QTest::newRow("ITALIANO") << "ITALIANO"
                              << "FAQ/FAQ_it.pdf";
    QTest::newRow("SPANISH opens nothing") << "SPANISH"
                                           << "";
}

void TestShellCore::faqDocument()
{
    QFETCH(QString, language);
    QTEST(faqDocumentFor(language), "document");

    // A home without the guide finds it beside the program, as a build leaves it.
    QFETCH(QString, document);
    // A home folder and a program folder are made, and the guide is written only beside the
    // program, so the path resolves there. Once the home has its own copy, the home's copy is
    // returned instead. For SPANISH nothing is written and the path stays empty.
    QTemporaryDir home;
    QTemporaryDir program;
    const QString beside = QDir(program.path()).filePath(document);
    if (!document.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(beside).absolutePath()));
        writeFile(beside, "%PDF");
    }
    QCOMPARE(faqDocumentPath(home.path(), program.path(), language), document.isEmpty() ? QString() : beside);
    if (!document.isEmpty()) {
        writeFile(QDir(home.path()).filePath(document), "%PDF");
        QCOMPARE(faqDocumentPath(home.path(), program.path(), language), QDir(home.path()).filePath(document));
    }
}

void TestShellCore::homeChoice_data()
{
    // Each row names a layout and an explicit folder, and expected is a folder name under the
    // prefix. The installed layout is recognised by an ini under share/crosssign next to bin. A
    // portable program is one with no such file and a writable bin. A read-only bin falls back to
    // the user's folder.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("explicitDir");
    QTest::addColumn<QString>("expected");
    // "bin" is the programs' folder under a temporary prefix; "user" the user's data folder.
    QTest::newRow("explicit wins") << "installed"
                                   << "elsewhere"
                                   << "elsewhere";
    QTest::newRow("installed: the user's folder") << "installed"
                                                  << ""
                                                  << "user";
    QTest::newRow("portable: beside the program") << "portable"
                                                  << ""
                                                  << "bin";
    QTest::newRow("read-only programs: the user's folder") << "read-only"
                                                           << ""
                                                           << "user";
}

void TestShellCore::homeChoice()
{
    QFETCH(QString, layout);
    QFETCH(QString, explicitDir);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    const QString bin = prefix.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    if (layout == "installed") {
        QVERIFY(QDir().mkpath(prefix.filePath("share/crosssign")));
        QFile ini(prefix.filePath("share/crosssign/vivizudu.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
    }
    // These rows are skipped on Windows and when running as root, since there a write into the
    // read-only bin would still succeed and the row would test nothing.
    if (layout == "read-only") {
#ifdef Q_OS_WIN
        QSKIP("a folder's read-only attribute does not stop writes on Windows");
#else
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
#endif
        QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
    }
    // An empty explicitDir is passed as a null QString, which counts as no choice.
    const QString chosen = Home::choose(explicitDir.isEmpty() ? QString() : prefix.filePath(explicitDir), bin);
    // Write permission is restored before any QCOMPARE can return early, so the temporary prefix
    // can still be deleted.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString wanted = expected == "user" ? Home::userDir() : prefix.filePath(expected);
    QCOMPARE(chosen, wanted);
    // shareDir finds prefix/share/crosssign from bin, the same place whose ini marked the
    // installed layout.
    if (layout == "installed")
        QCOMPARE(Home::shareDir(bin), prefix.filePath("share/crosssign"));
    QVERIFY(Home::userDir().endsWith("PharmaCross/crossedit"));
}

void TestShellCore::userDirBelowApplicationData()
{
#ifdef Q_OS_WIN
    const char* variable = "APPDATA";
#else
    const char* variable = "XDG_DATA_HOME";
#endif
    // Whether the variable was set is kept apart from its value, because an empty variable and an
    // unset one differ. The guard restores either case even when a QCOMPARE returns early.
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    const QByteArray saved = qgetenv(variable);
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv(variable, saved);
        else
            qunsetenv(variable);
    });
    QTemporaryDir data;
    // With the variable pointing at a temporary folder, userDir must be exactly
    // PharmaCross/crossedit below it.
    qputenv(variable, QDir::toNativeSeparators(data.path()).toLocal8Bit());
    QCOMPARE(Home::userDir(), QDir(data.path()).filePath("PharmaCross/crossedit"));
#ifdef Q_OS_WIN
    // Without the variable still the roaming folder, never Qt's local data folder.
    qunsetenv(variable);
    const QString roaming = Home::userDir();
    QVERIFY2(roaming.endsWith("/AppData/Roaming/PharmaCross/crossedit", Qt::CaseInsensitive), qPrintable(roaming));
#endif
}

// Only the language part of the locale counts: fr_BE and it_CH map like any French or Italian
// locale. Every other language, and the C locale, falls back to FRANCAIS.
void TestShellCore::firstStartLanguageFollowsTheSystem_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("French system") << "fr_BE"
                                   << "FRANCAIS";
    QTest::newRow("English system") << "en_US"
                                    << "ENGLISH";
    QTest::newRow("Dutch system") << "nl_BE"
                                  << "NEDERLANDS";
    QTest::newRow("Italian system") << "it_CH"
                                    << "ITALIANO";
    QTest::newRow("another language: French") << "de_DE"
                                              << "FRANCAIS";
    QTest::newRow("no language (C): French") << "C"
                                             << "FRANCAIS";
}

// Without a language in the configuration (the shipped one names none) the
// system's is taken; a language the user chose stays.
void TestShellCore::firstStartLanguageFollowsTheSystem()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QCOMPARE(ShellSettings::languageOfLocale(QLocale(locale)), language);

    // A fresh home has no ini, so language() gives the system's language. An empty Language value
    // is treated the same as a missing one.
    QTemporaryDir dir;
    const Home home(dir.path());
    const QString system = ShellSettings::languageOfLocale(QLocale::system());
    QCOMPARE(ShellSettings::language(home), system);
    IniFile ini(home.iniPath());
    QVERIFY(ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QString()));
    QCOMPARE(ShellSettings::language(home), system);
    QVERIFY(ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ITALIANO")));
    QCOMPARE(ShellSettings::language(home), QStringLiteral("ITALIANO"));

    // The editor's first start writes the system's language down, so that
    // a program started later under another locale reads the same; once
    // written, a later start keeps it.
    QVERIFY(ini.removeKey(QStringLiteral("Language"), QStringLiteral("Language")));
    // settleLanguage writes the system's language when the key is missing. When a value is
    // present, it returns it and leaves the file as it was.
    QCOMPARE(ShellSettings::settleLanguage(home), system);
    QCOMPARE(ini.readString(QStringLiteral("Language"), QStringLiteral("Language")), system);
    QVERIFY(ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("NEDERLANDS")));
    QCOMPARE(ShellSettings::settleLanguage(home), QStringLiteral("NEDERLANDS"));
    QCOMPARE(ini.readString(QStringLiteral("Language"), QStringLiteral("Language")), QStringLiteral("NEDERLANDS"));
}

// The share offers an ini naming FRANCAIS and a language file, while the home already holds an ini
// naming ITALIANO. seed must succeed, keep the home's ini byte for byte and still copy the missing
// language file.
void TestShellCore::seedNeverOverwrites()
{
    QTemporaryDir share;
    QTemporaryDir root;
    writeFile(share.filePath(QStringLiteral("vivizudu.ini")), "[Language]\nLanguage=FRANCAIS\n");
    writeFile(share.filePath(QStringLiteral("language/ENGLISH.ini")), "[Translations]\n");
    const Home home(root.filePath(QStringLiteral("new/home")));
    writeFile(home.iniPath(), "[Language]\nLanguage=ITALIANO\n");

    QString error;
    QVERIFY2(home.seed(share.path(), &error), qPrintable(error));
    QCOMPARE(readFile(home.iniPath()), QByteArray("[Language]\nLanguage=ITALIANO\n"));
    QVERIFY(QFile::exists(home.file(QStringLiteral("language/ENGLISH.ini"))));
}

void TestShellCore::temporaryBitmapsOnlyInTheHome()
{
    QTemporaryDir dir;
    const Home home(dir.path());
    for (const char* name : {"1.bmp", "Texte.0_XA0.bmp", "sub/kept.bmp", "kept.txt"})
        writeFile(home.file(QLatin1String(name)));

    // Only .bmp files directly in the home count, so the return value is 2. The bitmap in sub and
    // the .txt file stay.
    QCOMPARE(home.removeTemporaryBitmaps(), 2);
    QVERIFY(!QFile::exists(home.file(QStringLiteral("1.bmp"))));
    QVERIFY(!QFile::exists(home.file(QStringLiteral("Texte.0_XA0.bmp"))));
    QVERIFY(QFile::exists(home.file(QStringLiteral("sub/kept.bmp"))));
    QVERIFY(QFile::exists(home.file(QStringLiteral("kept.txt"))));
}

void TestShellCore::singleInstanceHandOver()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    // With no instance claimed, the ask fails after its short wait of 200 instead of blocking.
    QVERIFY(!first.askRunningInstanceToRestore(200)); // nobody runs yet
    QCOMPARE(first.claim(), SingleInstance::Claim::First);

    QSignalSpy restores(&first, &SingleInstance::restoreRequested);
    QSignalSpy texts(&first, &SingleInstance::textReceived);
    SingleInstance second(dir.path());
    // The second instance's call goes through besideTheEventLoop. QTRY_COMPARE keeps processing
    // events until the first instance has emitted.
    QVERIFY(besideTheEventLoop([&] { return second.askRunningInstanceToRestore(); }));
    QTRY_COMPARE(restores.count(), 1);

    // Texts arrive in the order sent and keep their accented characters. Sending a text does not
    // emit restoreRequested, so the restore count stays 1.
    for (const QString& text : {QStringLiteral("CurrenShow1"), QStringLiteral("Programme été")})
        QCOMPARE(besideTheEventLoop([&] { return SingleInstance::sendText(dir.path(), text); }),
                 SingleInstance::Delivery::Sent);
    QTRY_COMPARE(texts.count(), 2);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("CurrenShow1"));
    QCOMPARE(texts.at(1).at(0).toString(), QStringLiteral("Programme été"));
    QCOMPARE(restores.count(), 1);
}

void TestShellCore::singleInstanceIsPerHome()
{
    QTemporaryDir a;
    QTemporaryDir b;
    SingleInstance first(a.path());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // Instances of home a answer only asks for a, and the request for b finds nobody.
    QVERIFY(besideTheEventLoop([&] { return SingleInstance(a.path()).askRunningInstanceToRestore(); }));
    QVERIFY(!SingleInstance(b.path()).askRunningInstanceToRestore(200));
    QVERIFY(SingleInstance::serverName(a.path()) != SingleInstance::serverName(b.path()));
    // The same folder spelled another way is the same home.
    QCOMPARE(SingleInstance::serverName(a.path() + QStringLiteral("/.")), SingleInstance::serverName(a.path()));
}

// Two starts at the same moment: whatever the order of their steps, one is
// first and the other finds it.
void TestShellCore::singleInstanceClaimIsExclusive()
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path());
    SingleInstance second(dir.path());
    // With a timeout of 0, nobody has claimed yet, so the ask fails at once.
    QVERIFY(!second.askRunningInstanceToRestore(0));
    QCOMPARE(first->claim(), SingleInstance::Claim::First);
    // After first has claimed, second gets AnotherRuns and does not listen, so only one instance
    // serves the home.
    QCOMPARE(second.claim(), SingleInstance::Claim::AnotherRuns);
    QVERIFY(!second.isListening());
    QVERIFY(first->isListening());
    QSignalSpy restores(first.get(), &SingleInstance::restoreRequested);
    QVERIFY(besideTheEventLoop([&] { return second.askRunningInstanceToRestore(); }));
    QTRY_COMPARE(restores.count(), 1);

    // Once the first has ended, the next start is first.
    first.reset();
    SingleInstance third(dir.path());
    QCOMPARE(third.claim(), SingleInstance::Claim::First);
    QVERIFY(third.isListening());
}

void TestShellCore::singleInstanceTakesOverADeadInstancesLock_data()
{
    QTest::addColumn<bool>("ownNumber");
    QTest::newRow("its file names a process that ended") << false;
    // The system hands a dead editor's process number out again (Wine at once).
    QTest::newRow("its file names this very process") << true;
}

void TestShellCore::singleInstanceTakesOverADeadInstancesLock()
{
    QFETCH(bool, ownNumber);
    QTemporaryDir dir;
    const QString lockPath = SingleInstance::lockPath(dir.path());
    // With ownNumber, the lock file is overwritten to name this process's own number. The claim
    // must still be First, and a text sent afterwards must reach the new instance.
    leaveLockOfDeadProcess(lockPath);
    if (ownNumber) {
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + "\ncrossedit\n\n");
    }
    SingleInstance next(dir.path());
    QCOMPARE(next.claim(), SingleInstance::Claim::First);
    QCOMPARE(besideTheEventLoop([&] { return SingleInstance::sendText(dir.path(), QStringLiteral("HistoryShow")); }),
             SingleInstance::Delivery::Sent);
}

// Many programs send at once while the editor's thread is busy (here: this
// thread waits for them): their commands wait for it, none is turned away.
void TestShellCore::burstOfCommandsWhileTheEditorIsBusy()
{
#ifdef Q_OS_WIN
    QSKIP("not on Windows: a named pipe takes a connection only while the editor's thread offers one; "
          "a busy editor is told busy there");
#endif
    constexpr int kSenders = 100;
    QTemporaryDir home;
    SingleInstance instance(home.path());
    QCOMPARE(instance.claim(), SingleInstance::Claim::First);
    QSignalSpy texts(&instance, &SingleInstance::textReceived);

    // Every slot starts as Busy, so a thread that never stores its result counts as a failure.
    // Each thread writes only its own index, so the vector needs no lock.
    std::vector<SingleInstance::Delivery> deliveries(kSenders, SingleInstance::Delivery::Busy);
    std::vector<std::unique_ptr<QThread>> senders;
    for (int i = 0; i < kSenders; ++i) {
        // The path is captured by value for each thread. Senders alternate between CurrenShow0 and
        // CurrenShow1.
        senders.emplace_back(QThread::create([&deliveries, i, path = home.path()] {
            deliveries[size_t(i)] = SingleInstance::sendText(path, QStringLiteral("CurrenShow%1").arg(i % 2));
        }));
        senders.back()->start();
    }
    // This thread blocks in wait() and processes no events while the senders run. Every send must
    // still report Sent, and the texts are counted only afterwards by QTRY_COMPARE.
    for (const auto& sender : senders)
        QVERIFY(sender->wait());
    QCOMPARE(std::count(deliveries.begin(), deliveries.end(), SingleInstance::Delivery::Sent), kSenders);
    QTRY_COMPARE(texts.count(), kSenders);
}

// Qt's own Dutch, French and Italian lack the kinds of entry a file dialog
// lists: a Dutch file dialog said "Folder".
void TestShellCore::qtsMissingTextsComeFromTheLanguageFile()
{
    QTemporaryDir dir;
    const QFileInfo folder(dir.path());
    SharedTexts texts;
    texts.setText(QStringLiteral("QtFolder"), QStringLiteral("Map"));
    texts.setText(QStringLiteral("QtFileFolder"), QStringLiteral("Map")); // as Windows names a folder
    {
        // apply loads the Dutch translation and fillGapsFrom supplies the texts it lacks from the
        // shared texts, so a folder's type reads "Map". Leaving the block destroys the
        // translation, and the provider no longer says "Map".
        QtTranslation translation;
        translation.apply(QStringLiteral("NEDERLANDS"));
        translation.fillGapsFrom(&texts);
        QCOMPARE(QAbstractFileIconProvider().type(folder), QStringLiteral("Map"));
        // What the language file does not say stays as Qt says it.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Drive"));
    }
    // Gone with the translation.
    QVERIFY(QAbstractFileIconProvider().type(folder) != QStringLiteral("Map"));
}

// Runs the test slots under a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestShellCore)
#include "TestShellCore.moc"
