#pragma once

#include <QString>

class TranslationFile;

// The question whether the signs may play their animations at random, in
// the words of the current translation file (section "Message"). Asked by
// the library window and, when nobody answered it there, before a send.
struct RandomQuestion
{
    QString caption;
    QString text;

    // Caption "RandomEnable_Tip"; the text is "RandomEnable_C1", an empty
    // line, "RandomEnable_C2", "RandomEnable_C3", an empty line, "RandomEnable_C4".
    static RandomQuestion fromTranslation(const TranslationFile& file);
};
