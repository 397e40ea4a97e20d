#pragma once

#include "DotPicture.h"

#include <string>
#include <utility>
#include <vector>

// Our own animation set: what each animation number shows, moving and still,
// and in which language its words are written.
class AnimationCatalogue
{
public:
    // A picture and how long it stays, in hundredths of a second.
    using Frames = std::vector<std::pair<DotPicture, int>>;

    static const std::vector<int>& numbers();
    // Animations with words, drawn once per language.
    static bool hasWords(int number);
    static const std::vector<std::string>& languages();

    static Frames moving(int number, const std::string& language);
    static DotPicture still(int number, const std::string& language);
};
