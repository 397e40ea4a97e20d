/*
 * Builds a looping GIF in memory. addFrame compares each picture with the one before, keeps only
 * the bounding rectangle of the changed pixels and LZW-compresses it at once. bytes() wraps the
 * stored frames in the header, the global palette, a loop extension and per-frame control and
 * image blocks. compress emits codes of growing width through CodeWriter, which packs them from
 * the lowest bit up. minimumCodeSize feeds both compress and the code size written before each
 * frame's data, so the two always agree.
 */
#include "GifEncoder.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

namespace {

void putText(std::vector<std::uint8_t>& out, const char* text)
{
    for (; *text; ++text)
        out.push_back(std::uint8_t(*text));
}

// Little-endian: 300 is written as 0x2C, 0x01.
void put16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

// Codes of varying width packed from the lowest bit up, as GIF wants them.
class CodeWriter
{
public:
    void write(int code, int width)
    {
        // Codes are at most 12 bits wide and at most 7 bits wait in the buffer between calls, so
        // 32 bits hold them.
        m_buffer |= std::uint32_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.push_back(std::uint8_t(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    std::vector<std::uint8_t> finish()
    {
        // The last partial byte is padded with zero bits: a code 4 then a code 5, each 3 bits
        // wide, leave 0b101100 (6 bits) and finish pushes 0x2C.
        if (m_bits > 0)
            m_out.push_back(std::uint8_t(m_buffer & 0xFF));
        m_buffer = 0;
        m_bits = 0;
        return m_out;
    }

private:
    std::vector<std::uint8_t> m_out;
    std::uint32_t m_buffer = 0;
    int m_bits = 0;
};

constexpr int kMaxCode = 4096;

} // namespace

GifEncoder::GifEncoder(int width, int height, std::vector<Colour> palette)
    : m_width(width)
    , m_height(height)
    , m_palette(std::move(palette))
{
}

int GifEncoder::minimumCodeSize() const
{
    // Example: 16 colours give 4 bits (4 and 8 are below 16, 16 is not); 2 colours keep 2.
    int bits = 2; // GIF does not allow less
    while ((1 << bits) < int(m_palette.size()))
        ++bits;
    return bits;
}

void GifEncoder::addFrame(const std::vector<std::uint8_t>& pixels, int delayCentiseconds)
{
    if (m_frames.empty()) {
        // The first frame covers the whole canvas; m_last keeps it for the next comparison.
        m_frames.push_back({0, 0, m_width, m_height, delayCentiseconds, compress(pixels, minimumCodeSize())});
        m_last = pixels;
        return;
    }
    // Starting left and top past the far edges and right and bottom at -1 lets the first differing
    // pixel set all four; right still -1 afterwards means nothing differs.
    int left = m_width, top = m_height, right = -1, bottom = -1;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (pixels[std::size_t(y * m_width + x)] != m_last[std::size_t(y * m_width + x)]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0 && !m_keepRepeats) {
        // Nothing moved: the previous picture simply stays longer.
        m_frames.back().delay += delayCentiseconds;
        return;
    }
    // With repeats kept, an unchanged picture becomes the pixel at (0,0), equal to what is shown,
    // so only a frame with its own delay is added.
    if (right < 0)
        left = right = top = bottom = 0;
    // Example: changes at (3,2) and (5,4) give a 3x3 frame at left 3, top 2.
    Frame frame{left, top, right - left + 1, bottom - top + 1, delayCentiseconds, {}};
    std::vector<std::uint8_t> changed;
    changed.reserve(std::size_t(frame.width * frame.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            changed.push_back(pixels[std::size_t(y * m_width + x)]);
    frame.data = compress(changed, minimumCodeSize());
    m_frames.push_back(std::move(frame));
    m_last = pixels;
}

std::vector<std::uint8_t> GifEncoder::compress(const std::vector<std::uint8_t>& pixels, int minimumCodeSize)
{
    // With minimum code size 2: clear is 4, end is 5, the first free entry is 6 and codes start 3
    // bits wide.
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int width = minimumCodeSize + 1;
    int next = end + 1;
    std::unordered_map<std::uint32_t, int> table;
    CodeWriter writer;
    writer.write(clear, width);
    if (pixels.empty()) {
        writer.write(end, width);
        return writer.finish();
    }
    int prefix = pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        // The key joins the code of the run matched so far with the next index; a pixel is below
        // 256, so 8 bits keep keys apart.
        const std::uint32_t key = (std::uint32_t(prefix) << 8) | std::uint32_t(k);
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.write(prefix, width);
        if (next < kMaxCode) {
            // The decoder learns each entry one code later; it widens its
            // codes when the table outgrows the current width, and so do we.
            if (next == (1 << width) && width < 12)
                ++width;
            table.emplace(key, next++);
        } else {
            // With all 4096 codes taken, a clear code at the current width restarts the table and
            // the width.
            writer.write(clear, width);
            table.clear();
            width = minimumCodeSize + 1;
            next = end + 1;
        }
        prefix = k;
    }
    // The run still pending is written before the end code.
    writer.write(prefix, width);
    writer.write(end, width);
    return writer.finish();
}

std::vector<std::uint8_t> GifEncoder::bytes() const
{
    std::vector<std::uint8_t> out;
    putText(out, "GIF89a");
    put16(out, m_width);
    put16(out, m_height);
    // The palette field stores bits minus one, at least 1 bit, and the table is padded with black
    // to a power of two: 5 colours give 3 bits, 8 entries and the byte 0xA2.
    int tableBits = 1;
    while ((1 << tableBits) < int(m_palette.size()))
        ++tableBits;
    out.push_back(std::uint8_t(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.push_back(0); // background colour
    out.push_back(0); // square pixels
    for (int i = 0; i < (1 << tableBits); ++i) {
        const Colour colour = i < int(m_palette.size()) ? m_palette[std::size_t(i)] : Colour{0, 0, 0};
        for (std::uint8_t component : colour)
            out.push_back(component);
    }
    // The looping extension, with a count of 0, is written only for an animation.
    if (m_frames.size() > 1) {
        out.push_back(0x21);
        out.push_back(0xFF);
        out.push_back(11);
        putText(out, "NETSCAPE2.0");
        out.push_back(3);
        out.push_back(1);
        put16(out, 0); // for ever
        out.push_back(0);
    }
    const int codeSize = minimumCodeSize();
    for (const Frame& frame : m_frames) {
        out.push_back(0x21);
        out.push_back(0xF9);
        out.push_back(4);
        out.push_back(1 << 2); // leave the picture in place: the next frame draws over it
        put16(out, frame.delay);
        // No transparent colour: the index byte is 0, then the block terminator.
        out.push_back(0);
        out.push_back(0);

        out.push_back(0x2C);
        put16(out, frame.left);
        put16(out, frame.top);
        put16(out, frame.width);
        put16(out, frame.height);
        // No local colour table and no interlacing.
        out.push_back(0);

        out.push_back(std::uint8_t(codeSize));
        const std::vector<std::uint8_t>& data = frame.data;
        // Data goes in sub-blocks of at most 255 bytes, each after its length; 600 bytes become
        // 255, 255 and 90, and a zero length ends the image.
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
        }
        out.push_back(0);
    }
    // The GIF trailer.
    out.push_back(0x3B);
    return out;
}

bool GifEncoder::save(const std::string& path, std::string* error) const
{
    const std::vector<std::uint8_t> data = bytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Opening and writing fail with the same message.
    if (!file) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!file) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}
