/*
 * Builds the random-play question from the Message section of the translation file by joining four
 * text keys.
 */
#include "RandomQuestion.h"

#include "Translation.h"

RandomQuestion RandomQuestion::fromTranslation(const TranslationFile& file)
{
    const QString section = QStringLiteral("Message");
    auto line = [&](const char* key) { return file.ini().readString(section, QLatin1String(key)); };
    RandomQuestion question;
    question.caption = line("RandomEnable_Tip");
    // The separators are added whatever the four keys read, so the text always holds them.
    question.text = line("RandomEnable_C1") + QStringLiteral("\n\n") + line("RandomEnable_C2") + QLatin1Char('\n') +
                    line("RandomEnable_C3") + QStringLiteral("\n\n") + line("RandomEnable_C4");
    return question;
}
