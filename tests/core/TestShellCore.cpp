// The application shell's rules without windows: command texts, languages,
// shared texts, decorations, the data folder and the single instance.

#include "CopyDataCommand.h"
#include "Home.h"
#include "IniFile.h"
#include "ShellSettings.h"
#include "SingleInstance.h"
#include "Translation.h"

#include "support/DeadLockFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

Q_DECLARE_METATYPE(CopyDataCommand::Kind)
Q_DECLARE_METATYPE(RuntimeFolder::Problem::Kind)
Q_DECLARE_METATYPE(SingleInstance::Delivery)

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

// Points the runtime folder of this process at a folder of the test.
struct RuntimeFolderOverride
{
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");

    explicit RuntimeFolderOverride(const QString& folder) { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder)); }
    ~RuntimeFolderOverride()
    {
        if (wasSet)
            qputenv("XDG_RUNTIME_DIR", saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
};

bool giveToOtherUser(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
}

// A Unix socket that listens but never accepts, its queue full: an editor too
// busy to take a connection. Closed, it leaves its file behind as an editor
// that died does.
class QueueFullListener
{
public:
    explicit QueueFullListener(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        m_bound = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(m_listener, 0) == 0;
        // Fills the queue: connections pile up until one is turned away.
        while (m_bound && m_waiting.size() < 16) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                break;
            }
            m_waiting.push_back(client);
        }
    }
    ~QueueFullListener()
    {
        close();
        for (int client : m_waiting)
            ::close(client);
    }
    bool ok() const { return m_bound && !m_waiting.empty() && m_waiting.size() < 16; }
    void close()
    {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
    }

private:
    int m_listener = -1;
    bool m_bound = false;
    std::vector<int> m_waiting;
};

// Connects to path as another user and sends one line, in a child process.
bool sendAsOtherUser(const QString& path, const QByteArray& line)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(2);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        const bool written = ::write(socket, line.constData(), size_t(line.size())) == line.size();
        ::_exit(written ? 0 : 4);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class TestShellCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copyDataCommand_data();
    void copyDataCommand();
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
    void singleInstanceTakesOverADeadInstancesLock();
    void runtimeFolderIsPrivate_data();
    void runtimeFolderIsPrivate();
    void untrustedLockOrSocketIsRefused_data();
    void untrustedLockOrSocketIsRefused();
    void commandsFromAnotherUserAreIgnored();
    void burstOfCommandsWhileTheEditorIsBusy();
    void busyEditorIsNotAnAbsentOne_data();
    void busyEditorIsNotAnAbsentOne();
};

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

void TestShellCore::copyDataCommand()
{
    QFETCH(QString, text);
    QFETCH(CopyDataCommand::Kind, kind);
    QFETCH(int, number);
    const CopyDataCommand command = CopyDataCommand::parse(text);
    QCOMPARE(command.kind, kind);
    QCOMPARE(command.number, number);
}

void TestShellCore::languageList()
{
    QTemporaryDir dir;
    for (const char* name : {"FRANCAIS.ini", "ENGLISH.ini", "DUDivadav.ini", "dudivadav.ini", "Dudivadav.ini",
                             "notes.txt", "ITALIANO.ini"})
        writeFile(dir.filePath(QLatin1String(name)));
    QDir().mkpath(dir.filePath(QStringLiteral("folder.ini")));

    const QStringList languages = TranslationFile::languages(dir.path());
    QCOMPARE(languages, QStringList({"Dudivadav", "ENGLISH", "FRANCAIS", "ITALIANO"}));
    QVERIFY(TranslationFile::languages(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

void TestShellCore::sharedTextsKeepCurrentWhenKeyMissing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("FRANCAIS.ini")),
              "[Message]\nSendingOk=Envoi réussi\nSystemMSG=Message\n[NewMessage]\nAskSavetext=Enregistrer ?\n");
    writeFile(dir.filePath(QStringLiteral("PARTIAL.ini")), "[Message]\nSystemMSG=System\n");

    SharedTexts shared;
    QVERIFY(shared.text(QStringLiteral("SendingOk")).isEmpty());
    shared.reload(TranslationFile(dir.path(), QStringLiteral("FRANCAIS")).ini());
    QCOMPARE(shared.text(QStringLiteral("SendingOk")), QStringLiteral("Envoi réussi"));
    QCOMPARE(shared.text(QStringLiteral("AskSavetext")), QStringLiteral("Enregistrer ?"));

    shared.reload(TranslationFile(dir.path(), QStringLiteral("PARTIAL")).ini());
    QCOMPARE(shared.text(QStringLiteral("SystemMSG")), QStringLiteral("System"));
    QCOMPARE(shared.text(QStringLiteral("SendingOk")), QStringLiteral("Envoi réussi"));

    // A language without a file changes nothing.
    shared.reload(TranslationFile(dir.path(), QStringLiteral("Chinese")).ini());
    QCOMPARE(shared.text(QStringLiteral("SystemMSG")), QStringLiteral("System"));
}

void TestShellCore::decorations_data()
{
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
}

void TestShellCore::homeChoice_data()
{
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
    if (layout == "read-only") {
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString chosen = Home::choose(explicitDir.isEmpty() ? QString() : prefix.filePath(explicitDir), bin);
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString wanted = expected == "user" ? Home::userDir() : prefix.filePath(expected);
    QCOMPARE(chosen, wanted);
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
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    const QByteArray saved = qgetenv(variable);
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv(variable, saved);
        else
            qunsetenv(variable);
    });
    QTemporaryDir data;
    qputenv(variable, QDir::toNativeSeparators(data.path()).toLocal8Bit());
    QCOMPARE(Home::userDir(), QDir(data.path()).filePath("PharmaCross/crossedit"));
#ifdef Q_OS_WIN
    // Without the variable still the roaming folder, never Qt's local data folder.
    qunsetenv(variable);
    const QString roaming = Home::userDir();
    QVERIFY2(roaming.endsWith("/AppData/Roaming/PharmaCross/crossedit", Qt::CaseInsensitive), qPrintable(roaming));
#endif
}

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

    QTemporaryDir dir;
    const Home home(dir.path());
    const QString system = ShellSettings::languageOfLocale(QLocale::system());
    QCOMPARE(ShellSettings::language(home), system);
    IniFile ini(home.iniPath());
    QVERIFY(ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QString()));
    QCOMPARE(ShellSettings::language(home), system);
    QVERIFY(ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ITALIANO")));
    QCOMPARE(ShellSettings::language(home), QStringLiteral("ITALIANO"));
}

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
    QVERIFY(!first.askRunningInstanceToRestore(200)); // nobody runs yet
    QCOMPARE(first.claim(), SingleInstance::Claim::First);

    QSignalSpy restores(&first, &SingleInstance::restoreRequested);
    QSignalSpy texts(&first, &SingleInstance::textReceived);
    SingleInstance second(dir.path());
    QVERIFY(second.askRunningInstanceToRestore());
    QTRY_COMPARE(restores.count(), 1);

    QCOMPARE(SingleInstance::sendText(dir.path(), QStringLiteral("CurrenShow1")), SingleInstance::Delivery::Sent);
    QCOMPARE(SingleInstance::sendText(dir.path(), QStringLiteral("Programme été")), SingleInstance::Delivery::Sent);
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
    QVERIFY(SingleInstance(a.path()).askRunningInstanceToRestore());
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
    QVERIFY(!second.askRunningInstanceToRestore(0));
    QCOMPARE(first->claim(), SingleInstance::Claim::First);
    QCOMPARE(second.claim(), SingleInstance::Claim::AnotherRuns);
    QVERIFY(!second.isListening());
    QVERIFY(first->isListening());
    QSignalSpy restores(first.get(), &SingleInstance::restoreRequested);
    QVERIFY(second.askRunningInstanceToRestore());
    QTRY_COMPARE(restores.count(), 1);

    // Once the first has ended, the next start is first.
    first.reset();
    SingleInstance third(dir.path());
    QCOMPARE(third.claim(), SingleInstance::Claim::First);
    QVERIFY(third.isListening());
}

void TestShellCore::singleInstanceTakesOverADeadInstancesLock()
{
    QTemporaryDir dir;
    leaveLockOfDeadProcess(SingleInstance::lockPath(dir.path()));
    SingleInstance next(dir.path());
    QCOMPARE(next.claim(), SingleInstance::Claim::First);
    QCOMPARE(SingleInstance::sendText(dir.path(), QStringLiteral("HistoryShow")), SingleInstance::Delivery::Sent);
}

void TestShellCore::runtimeFolderIsPrivate_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<RuntimeFolder::Problem::Kind>("expected");
    QTest::newRow("missing: created") << "missing" << RuntimeFolder::Problem::None;
    QTest::newRow("ours, closed") << "0700" << RuntimeFolder::Problem::None;
    QTest::newRow("open to the group") << "0750" << RuntimeFolder::Problem::OpenToOthers;
    QTest::newRow("writable by all") << "0777" << RuntimeFolder::Problem::OpenToOthers;
    QTest::newRow("another user's") << "foreign" << RuntimeFolder::Problem::ForeignOwner;
    QTest::newRow("another user's link to ours") << "foreign link" << RuntimeFolder::Problem::ForeignOwner;
    QTest::newRow("a file") << "file" << RuntimeFolder::Problem::Unusable;
}

void TestShellCore::runtimeFolderIsPrivate()
{
    QFETCH(QString, setup);
    QFETCH(RuntimeFolder::Problem::Kind, expected);
    if (setup.startsWith(QLatin1String("foreign")) && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("runtime"));
    if (setup.startsWith(QLatin1Char('0'))) {
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(setup.toUInt(nullptr, 8))) == 0);
    } else if (setup == QLatin1String("foreign")) {
        QVERIFY(::mkdir(QFile::encodeName(folder).constData(), 0700) == 0);
        QVERIFY(giveToOtherUser(folder));
    } else if (setup == QLatin1String("foreign link")) {
        QVERIFY(::mkdir(QFile::encodeName(dir.filePath(QStringLiteral("ours"))).constData(), 0700) == 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("ours")), folder));
        QVERIFY(giveToOtherUser(folder));
    } else if (setup == QLatin1String("file")) {
        writeFile(folder);
    }

    const RuntimeFolder::Problem problem = RuntimeFolder::prepare(folder);
    QCOMPARE(problem.kind, expected);
    struct stat info;
    QVERIFY(::lstat(QFile::encodeName(folder).constData(), &info) == 0);
    if (expected == RuntimeFolder::Problem::None) {
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, ::geteuid());
        return;
    }
    QVERIFY2(problem.message().contains(folder), qPrintable(problem.message()));
    if (expected == RuntimeFolder::Problem::ForeignOwner)
        QVERIFY2(problem.message().contains(QLatin1String("65534")), qPrintable(problem.message()));
    // Nothing is repaired behind the user's back.
    if (setup.startsWith(QLatin1Char('0')))
        QCOMPARE(info.st_mode & 0777, mode_t(setup.toUInt(nullptr, 8)));
}

void TestShellCore::untrustedLockOrSocketIsRefused_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a lock of another user") << "lock";
    QTest::newRow("a listening socket of another user") << "socket";
    QTest::newRow("the folder of another user") << "folder";
    QTest::newRow("a folder open to others") << "open folder";
}

// Planted where the editor keeps its lock and socket: the editor does not
// start, and no command is sent there.
void TestShellCore::untrustedLockOrSocketIsRefused()
{
    QFETCH(QString, planted);
    if (::geteuid() != 0 && planted != QLatin1String("open folder"))
        QSKIP("giving a file to another user needs root");
    QTemporaryDir home;
    QTemporaryDir runtime;
    const RuntimeFolderOverride override(runtime.path());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    const QString lockPath = SingleInstance::lockPath(home.path());
    const QString socketPath = SingleInstance::serverName(home.path());
    QVERIFY(lockPath.startsWith(runtime.path()));
    QVERIFY(socketPath.startsWith(runtime.path()));

    QString untrusted = runtime.path();
    QLocalServer other;
    if (planted == QLatin1String("lock")) {
        writeFile(lockPath, "1\ncrossedit\nhost\n");
        untrusted = lockPath;
    } else if (planted == QLatin1String("socket")) {
        QVERIFY(other.listen(socketPath));
        untrusted = socketPath;
    }
    if (planted == QLatin1String("open folder"))
        QVERIFY(::chmod(QFile::encodeName(untrusted).constData(), 0755) == 0);
    else
        QVERIFY(giveToOtherUser(untrusted));

    SingleInstance instance(home.path());
    QCOMPARE(instance.claim(), SingleInstance::Claim::Refused);
    QVERIFY(!instance.isListening());
    QVERIFY2(instance.problem().message().contains(untrusted), qPrintable(instance.problem().message()));
    QString problem;
    QCOMPARE(SingleInstance::sendText(home.path(), QStringLiteral("CurrenShow1"), 0, &problem),
             SingleInstance::Delivery::Refused);
    QVERIFY2(problem.contains(untrusted), qPrintable(problem));
    QVERIFY(!other.waitForNewConnection(0));
    if (planted != QLatin1String("open folder"))
        QVERIFY2(problem.contains(QLatin1String("65534")), qPrintable(problem));
    if (planted == QLatin1String("lock") || planted == QLatin1String("socket"))
        QVERIFY(QFileInfo::exists(untrusted)); // neither taken over nor removed
}

// Were the socket reachable, another user's connection is still turned away.
void TestShellCore::commandsFromAnotherUserAreIgnored()
{
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    QTemporaryDir home;
    QTemporaryDir runtime;
    const RuntimeFolderOverride override(runtime.path());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    SingleInstance instance(home.path());
    QCOMPARE(instance.claim(), SingleInstance::Claim::First);
    QSignalSpy texts(&instance, &SingleInstance::textReceived);

    const QByteArray folder = QFile::encodeName(runtime.path());
    const QByteArray socket = QFile::encodeName(SingleInstance::serverName(home.path()));
    QVERIFY(::chmod(folder.constData(), 0711) == 0 && ::chmod(socket.constData(), 0777) == 0);
    QVERIFY(sendAsOtherUser(SingleInstance::serverName(home.path()), "CurrenShow1\n"));
    QVERIFY(::chmod(folder.constData(), 0700) == 0);
    // Ours comes after the other user's: once it is in, the other's was dealt with.
    QCOMPARE(SingleInstance::sendText(home.path(), QStringLiteral("HistoryShow")), SingleInstance::Delivery::Sent);
    QTRY_COMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("HistoryShow"));
}

// Many programs send at once while the editor's thread is busy (here: this
// thread waits for them): their commands wait for it, none is turned away.
void TestShellCore::burstOfCommandsWhileTheEditorIsBusy()
{
    constexpr int kSenders = 100;
    QTemporaryDir home;
    SingleInstance instance(home.path());
    QCOMPARE(instance.claim(), SingleInstance::Claim::First);
    QSignalSpy texts(&instance, &SingleInstance::textReceived);

    std::vector<SingleInstance::Delivery> deliveries(kSenders, SingleInstance::Delivery::Busy);
    std::vector<std::unique_ptr<QThread>> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back(QThread::create([&deliveries, i, path = home.path()] {
            deliveries[size_t(i)] = SingleInstance::sendText(path, QStringLiteral("CurrenShow%1").arg(i % 2));
        }));
        senders.back()->start();
    }
    for (const auto& sender : senders)
        QVERIFY(sender->wait());
    QCOMPARE(std::count(deliveries.begin(), deliveries.end(), SingleInstance::Delivery::Sent), kSenders);
    QTRY_COMPARE(texts.count(), kSenders);
}

void TestShellCore::busyEditorIsNotAnAbsentOne_data()
{
    QTest::addColumn<bool>("editorAlive");
    QTest::addColumn<SingleInstance::Delivery>("expected");
    QTest::newRow("running, never accepts: busy") << true << SingleInstance::Delivery::Busy;
    QTest::newRow("died, its socket left: none runs") << false << SingleInstance::Delivery::NoEditor;
}

void TestShellCore::busyEditorIsNotAnAbsentOne()
{
    QFETCH(bool, editorAlive);
    QFETCH(SingleInstance::Delivery, expected);
    QTemporaryDir home;
    QTemporaryDir runtime;
    const RuntimeFolderOverride override(runtime.path());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    QLockFile lock(SingleInstance::lockPath(home.path()));
    QueueFullListener listener(SingleInstance::serverName(home.path()));
    QVERIFY(listener.ok());
    if (editorAlive) {
        QVERIFY(lock.tryLock(0)); // this process is the editor
    } else {
        leaveLockOfDeadProcess(SingleInstance::lockPath(home.path()));
        listener.close();
    }
    // An absent editor is told at once, however long a busy one is waited for.
    const int busyWaitMs = editorAlive ? 300 : 60000;
    QCOMPARE(SingleInstance::sendText(home.path(), QStringLiteral("CurrenShow1"), busyWaitMs), expected);
}

QTEST_GUILESS_MAIN(TestShellCore)
#include "TestShellCore.moc"
