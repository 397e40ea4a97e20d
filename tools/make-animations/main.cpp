// Draws our animation set into a video folder: for every animation number a
// moving GIF and a still one, and for the animations with words one pair per
// language, in the folders the editor looks in.

#include "AnimationCatalogue.h"
#include "GifEncoder.h"

#include <filesystem>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

namespace {

const std::vector<GifEncoder::Colour> kPalette = {
    {0x00, 0x00, 0x00}, // outside the cross, and the gaps between the dots
    {0x10, 0x2C, 0x10}, // a dot that is off
    {0x00, 0xFF, 0x00}, // a lit dot: lime
};

// The folders of the languages for animations with words; French ones lie
// with the others.
const std::map<std::string, std::string> kLanguageFolders = {
    {"ENGLISH", "SAnimination/English"},
    {"NEDERLANDS", "SAnimination/Belgium"},
    {"ITALIANO", "SAnimination/Italian"},
};

bool write(const fs::path& path, const AnimationCatalogue::Frames& frames, std::string* error)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const int side = DotPicture::kSize * DotPicture::kScale;
    GifEncoder gif(side, side, kPalette);
    for (const auto& [picture, delay] : frames)
        gif.addFrame(picture.render(), delay);
    return gif.save(path.string(), error);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: make-animations VIDEO_FOLDER\n";
        return 2;
    }
    const fs::path out(argv[1]);
    int written = 0;
    for (int number : AnimationCatalogue::numbers()) {
        const std::string name = std::to_string(number) + ".gif";
        for (const std::string& language : AnimationCatalogue::languages()) {
            const bool words = AnimationCatalogue::hasWords(number);
            if (!words && language != "FRANCAIS")
                continue;
            const auto folder = kLanguageFolders.find(language);
            const bool own = words && folder != kLanguageFolders.end();
            const fs::path moving = own ? out / folder->second / name : out / name;
            const fs::path still = own ? out / folder->second / "S" / name : out / "Ani_Static" / name;
            std::string error;
            if (!write(moving, AnimationCatalogue::moving(number, language), &error) ||
                !write(still, {{AnimationCatalogue::still(number, language), 100}}, &error)) {
                std::cerr << error << '\n';
                return 1;
            }
            written += 2;
        }
    }
    std::cout << written << " animations written to " << out.string() << '\n';
    return 0;
}
