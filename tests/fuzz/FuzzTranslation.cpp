// A hostile translation file: the window texts and the shared texts it
// gives, the yes and no captions, the random question, the language list,
// and the template export of the shared texts read back.

#include "FuzzSupport.h"
#include "IniFile.h"
#include "RandomQuestion.h"
#include "Translation.h"

#include <QDir>

namespace {

const QString kLanguage = QStringLiteral("FUZZ");
const QString kKept = QStringLiteral("kept");

void checkWindowTexts(const TranslationFile& file)
{
    int keysLeft = 8; // every lookup reads the file again
    for (const auto& [key, value] : file.ini().entries(QStringLiteral("Translations"))) {
        if (keysLeft-- == 0)
            break;
        FUZZ_CHECK(file.translation(key, kKept) == value);
    }
    // No file holds a key with '=' in it: the current text stays.
    FUZZ_CHECK(file.translation(QStringLiteral("tpform=.Caption"), kKept) == kKept);
}

SharedTexts checkSharedTexts(const TranslationFile& file)
{
    SharedTexts shared;
    for (const QString& key : SharedTexts::messageKeys() + SharedTexts::newMessageKeys())
        shared.setText(key, kKept);
    shared.reload(file.ini());
    // What the section lists, or the text kept for a key it lacks.
    const auto check = [&](const QString& section, const QStringList& keys) {
        const QList<QPair<QString, QString>> entries = file.ini().entries(section);
        for (const QString& key : keys) {
            QString expected = kKept;
            for (const auto& [name, value] : entries) {
                if (name.compare(key, Qt::CaseInsensitive) == 0) {
                    expected = value;
                    break;
                }
            }
            FUZZ_CHECK(shared.text(key) == expected);
        }
    };
    check(QStringLiteral("Message"), SharedTexts::messageKeys());
    check(QStringLiteral("NewMessage"), SharedTexts::newMessageKeys());

    const QString yesNo = shared.text(QStringLiteral("YES_NO"));
    const YesNoCaptions captions = YesNoCaptions::fromText(yesNo);
    FUZZ_CHECK(captions.yes == yesNo.left(3));
    FUZZ_CHECK(yesNo.size() >= 5 || captions.no.isEmpty());
    return shared;
}

// The template export writes the shared texts so that they read back the
// same; it may refuse only a text that cannot stand on one line.
void checkExport(const SharedTexts& shared, const QString& languageDir)
{
    const QString path = QDir(languageDir).filePath(QStringLiteral("example.ini"));
    QFile::remove(path);
    IniFile out(path);
    QList<QPair<QString, QString>> entries;
    bool oneLine = true;
    for (const QString& key : SharedTexts::exportedMessageKeys()) {
        const QString text = shared.text(key);
        entries.append({key, text});
        oneLine = oneLine && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    }
    QString error;
    if (!out.writeStrings(QStringLiteral("Message"), entries, &error)) {
        FUZZ_CHECK(!oneLine && !error.isEmpty());
        return;
    }
    for (const auto& [key, text] : entries)
        FUZZ_CHECK(out.readString(QStringLiteral("Message"), key) == text.trimmed());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString languageDir = Fuzz::freshDir(QStringLiteral("language"));
    Fuzz::writeFile(QDir(languageDir).filePath(kLanguage + QStringLiteral(".ini")), Fuzz::bytesOf(data, size));
    const TranslationFile file(languageDir, kLanguage);

    checkWindowTexts(file);
    const SharedTexts shared = checkSharedTexts(file);
    checkExport(shared, languageDir);

    const RandomQuestion question = RandomQuestion::fromTranslation(file);
    FUZZ_CHECK(question.caption ==
               file.ini().readString(QStringLiteral("Message"), QStringLiteral("RandomEnable_Tip")));
    FUZZ_CHECK(question.text.count(QLatin1Char('\n')) >= 5);

    FUZZ_CHECK(TranslationFile::languages(languageDir).contains(kLanguage));
    return 0;
}
