#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A minimal GIF89a writer: one global palette of up to 256 colours, frames of
// palette indices with a delay each, looping for ever. After the first frame
// only the rectangle that changed is stored, which keeps scrolling texts small.
class GifEncoder
{
public:
    using Colour = std::array<std::uint8_t, 3>;

    GifEncoder(int width, int height, std::vector<Colour> palette);

    // A frame equal to the one before lengthens it unless repeats are kept;
    // then it is stored as a one-pixel frame, so that frames still count ticks.
    void setKeepRepeats(bool keep) { m_keepRepeats = keep; }

    // `pixels` holds width x height palette indices, row by row.
    void addFrame(const std::vector<std::uint8_t>& pixels, int delayCentiseconds);
    // The frames the file holds: repeats that lengthened a frame are not counted.
    int frameCount() const { return int(m_frames.size()); }
    // The whole file; an animation of one frame is written as a still picture.
    std::vector<std::uint8_t> bytes() const;
    bool save(const std::string& path, std::string* error) const;

private:
    struct Frame
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int delay = 0;
        // Compressed as it comes, so that a long animation holds little.
        std::vector<std::uint8_t> data;
    };

    int minimumCodeSize() const;
    static std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& pixels, int minimumCodeSize);

    int m_width;
    int m_height;
    std::vector<Colour> m_palette;
    std::vector<std::uint8_t> m_last; // the picture as shown after the last frame
    std::vector<Frame> m_frames;
    bool m_keepRepeats = false;
};
