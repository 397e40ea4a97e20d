/*
 * Builds the pictures of each numbered animation for the dot sign. moving() picks a drawing by
 * number and returns its frames, each a DotPicture with how long it stays; still() picks one
 * picture for the same number. Animations with words take their text from wordsTable() through
 * wordsOf(), keyed by number and then language: number 15 spells its word, the other word numbers
 * scroll it, and their still picture sets the standing lines in the middle band. The helpers
 * rotated, plusSign, ray and cloud draw shapes measured around kCentre and are shared by several
 * drawings.
 */
#include "AnimationCatalogue.h"

#include "PixelFont.h"

#include <cmath>
#include <map>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A half-integer centre lies midway between dots 23 and 24, so shapes measured from it come out
// symmetric over the two middle dots.
constexpr double kCentre = 23.5;
constexpr int kTick = 10; // hundredths of a second per frame at normal speed

using Frames = AnimationCatalogue::Frames;

struct Words
{
    std::string scrolling;             // what the moving variant scrolls
    std::vector<std::string> standing; // the still variant, one or two lines
};

// The words of each language; the folders of the languages follow the
// countries where the signs are sold (Belgium for Dutch).
const std::map<int, std::map<std::string, Words>>& wordsTable()
{
    // Built once, on the first call, and handed out by reference afterwards; hasWords() and
    // wordsOf() both read it.
    static const std::map<int, std::map<std::string, Words>> table = {
        {14,
         {{"FRANCAIS", {"PHARMACIE", {"PHARMACIE"}}},
          {"ENGLISH", {"PHARMACY", {"PHARMACY"}}},
          {"ITALIANO", {"FARMACIA", {"FARMACIA"}}},
          {"NEDERLANDS", {"APOTHEEK", {"APOTHEEK"}}}}},
        {15,
         {{"FRANCAIS", {"OUVERT", {"OUVERT"}}},
          {"ENGLISH", {"OPEN", {"OPEN"}}},
          {"ITALIANO", {"APERTO", {"APERTO"}}},
          {"NEDERLANDS", {"OPEN", {"OPEN"}}}}},
        {16,
         {{"FRANCAIS", {"PHARMACIE DE GARDE", {"DE", "GARDE"}}},
          {"ENGLISH", {"PHARMACY ON DUTY", {"ON", "DUTY"}}},
          {"ITALIANO", {"FARMACIA DI TURNO", {"DI", "TURNO"}}},
          {"NEDERLANDS", {"APOTHEEK VAN WACHT", {"VAN", "WACHT"}}}}},
        {17,
         {{"FRANCAIS", {"JOYEUX NOEL", {"JOYEUX", "NOEL"}}},
          {"ENGLISH", {"MERRY CHRISTMAS", {"MERRY", "CHRISTMAS"}}},
          {"ITALIANO", {"BUON NATALE", {"BUON", "NATALE"}}},
          {"NEDERLANDS", {"ZALIG KERSTFEEST", {"ZALIG", "KERSTFEEST"}}}}},
        {19,
         {{"FRANCAIS", {"BONNE ANNEE", {"BONNE", "ANNEE"}}},
          {"ENGLISH", {"HAPPY NEW YEAR", {"HAPPY", "NEW YEAR"}}},
          {"ITALIANO", {"BUON ANNO", {"BUON", "ANNO"}}},
          {"NEDERLANDS", {"GELUKKIG NIEUWJAAR", {"GELUKKIG", "NIEUWJAAR"}}}}},
        {20,
         {{"FRANCAIS", {"BONJOUR", {"BONJOUR"}}},
          {"ENGLISH", {"HELLO", {"HELLO"}}},
          {"ITALIANO", {"BUONGIORNO", {"BUONGIORNO"}}},
          {"NEDERLANDS", {"GOEDENDAG", {"GOEDENDAG"}}}}},
        {21,
         {{"FRANCAIS", {"MERCI", {"MERCI"}}},
          {"ENGLISH", {"THANK YOU", {"THANK", "YOU"}}},
          {"ITALIANO", {"GRAZIE", {"GRAZIE"}}},
          {"NEDERLANDS", {"BEDANKT", {"BEDANKT"}}}}},
    };
    return table;
}

const Words& wordsOf(int number, const std::string& language)
{
    // Both at() calls throw std::out_of_range, the first for a number with no words and the second
    // for a language outside the four keys. moving() only reaches this for numbers that hasWords()
    // accepts or for 15, so there only an unknown language throws.
    return wordsTable().at(number).at(language);
}

// Rotated coordinates of a dot around the centre.
std::pair<double, double> rotated(int x, int y, double angle)
{
    // Gives the dot's coordinates in axes turned by angle. With angle π/2, u = dy and v = -dx, so
    // the dot one to the right of centre (dx 1, dy 0) lands at u 0, v -1.
    const double dx = x - kCentre, dy = y - kCentre;
    return {dx * std::cos(angle) + dy * std::sin(angle), -dx * std::sin(angle) + dy * std::cos(angle)};
}

void plusSign(DotPicture& p, double angle, double halfLength, double halfWidth)
{
    for (int y = 0; y < DotPicture::kSize; ++y) {
        for (int x = 0; x < DotPicture::kSize; ++x) {
            const auto [u, v] = rotated(x, y, angle);
            // A dot is lit when it lies inside either bar of the plus: narrow across (halfWidth)
            // and long along (halfLength) in the turned axes. Turning the test coordinates instead
            // of the shape is what rotates the cross.
            if ((std::abs(u) <= halfWidth && std::abs(v) <= halfLength) ||
                (std::abs(v) <= halfWidth && std::abs(u) <= halfLength))
                p.set(x, y);
        }
    }
}

void ray(DotPicture& p, double angle, double from, double to)
{
    // Each endpoint is taken in polar form around the centre and rounded to the nearest dot. With
    // angle 0, from 18.5 and to 21, x0 = lround(42) = 42 and x1 = lround(44.5) = 45, both on row
    // lround(23.5) = 24.
    const int x0 = int(std::lround(kCentre + from * std::cos(angle)));
    const int y0 = int(std::lround(kCentre + from * std::sin(angle)));
    const int x1 = int(std::lround(kCentre + to * std::cos(angle)));
    const int y1 = int(std::lround(kCentre + to * std::sin(angle)));
    p.line(x0, y0, x1, y1);
}

void cloud(DotPicture& p)
{
    p.fillCircle(19, 13, 4.5);
    p.fillCircle(25, 9, 5.5);
    p.fillCircle(31, 13, 4.5);
    // The bar runs under the three discs and joins them into one body with a flat base.
    p.fillRect(15, 13, 19, 5);
}

// --- the drawings, one per animation number ---

Frames rotatingCross()
{
    Frames frames;
    for (int f = 0; f < 8; ++f) {
        DotPicture p;
        // Eight steps of π/16 make a quarter turn. A plus sign looks the same after a quarter
        // turn, so a ninth frame would repeat the first and the loop has no jump.
        plusSign(p, f * kPi / 16, 21, 4.5);
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames beatingHeart()
{
    Frames frames;
    for (double scale : {8.0, 9.5, 11.0, 10.0, 8.5, 8.0}) {
        DotPicture p;
        for (int y = 0; y < DotPicture::kSize; ++y) {
            for (int x = 0; x < DotPicture::kSize; ++x) {
                const double X = (x - kCentre) / scale;
                // y is negated because rows grow downward, and the 1.5 shift lowers the heart a
                // little under the centre.
                const double Y = -(y - kCentre - 1.5) / scale;
                const double a = X * X + Y * Y - 1;
                // This is the heart curve (X²+Y²−1)³ − X²Y³ ≤ 0, scaled so that a larger scale
                // draws a larger heart.
                if (a * a * a - X * X * Y * Y * Y <= 0)
                    p.set(x, y);
            }
        }
        // Only the largest beat (scale 11) is held for two ticks.
        frames.push_back({p, scale >= 11.0 ? 2 * kTick : kTick});
    }
    return frames;
}

Frames clockFace()
{
    Frames frames;
    for (int f = 0; f < 12; ++f) {
        DotPicture p;
        p.ring(kCentre, kCentre, 22.5, 1.2);
        for (int hour = 0; hour < 12; ++hour) {
            const double a = hour * kPi / 6;
            // Every third hour mark reaches to 21 rather than 19.5, which marks the quarters.
            ray(p, a, 18.5, hour % 3 == 0 ? 21 : 19.5);
        }
        // -π/2 points straight up because rows grow downward. The minute hand gains π/6 per frame,
        // so twelve frames make one full turn.
        ray(p, -kPi / 2 + f * kPi / 6, 0, 16);            // minutes
        // The hour hand starts two hours past the top and moves π/72 per frame, a twelfth of the
        // minute hand's step.
        ray(p, -kPi / 2 + kPi / 3 + f * kPi / 72, 0, 10); // hours
        p.fillCircle(kCentre, kCentre, 1.6);
        frames.push_back({p, 2 * kTick});
    }
    return frames;
}

Frames sun()
{
    Frames frames;
    for (int f = 0; f < 4; ++f) {
        DotPicture p;
        p.fillCircle(kCentre, kCentre, 6.5);
        for (int r = 0; r < 8; ++r) {
            const double a = r * kPi / 4 + f * kPi / 16;
            // Rays alternate long and short, and the pattern swaps with the frame's parity. Four
            // frames of π/16 turn the sun by one ray spacing of π/4.
            ray(p, a, 9, r % 2 == f % 2 ? 22 : 16);
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames rain()
{
    Frames frames;
    const int columns[] = {3, 8, 13, 18, 22, 26, 30, 35, 40, 44};
    for (int f = 0; f < 8; ++f) {
        DotPicture p;
        cloud(p);
        for (int i = 0; i < 10; ++i) {
            // Rows run from 20 to 47, and the 5·i offset keeps the columns out of step. For drop 0
            // the row goes from 20 at frame 0 to 41 at frame 7, falling three rows a frame.
            const int y = 20 + (f * 3 + i * 5) % 28;
            p.set(columns[i], y);
            p.set(columns[i], y + 1);
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames snow()
{
    Frames frames;
    const int xs[] = {3, 9, 14, 19, 24, 28, 33, 38, 43, 21, 26, 17};
    const int ys[] = {20, 28, 17, 2, 11, 37, 24, 18, 29, 42, 27, 33};
    for (int f = 0; f < 16; ++f) {
        DotPicture p;
        for (int i = 0; i < 12; ++i) {
            // Each flake moves one dot sideways every four frames, and the +i puts the flakes out
            // of step with each other.
            const int x = xs[i] + (((f + i) / 4) % 2 == 0 ? 0 : 1);
            // Flakes fall three rows a frame and wrap back to the top at the bottom edge.
            const int y = (ys[i] + f * 3) % DotPicture::kSize;
            p.set(x, y);
            // Every third flake becomes a five-dot cross.
            if (i % 3 == 0) {
                p.set(x - 1, y);
                p.set(x + 1, y);
                p.set(x, y - 1);
                p.set(x, y + 1);
            }
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames pulseRings()
{
    Frames frames;
    for (int f = 0; f < 8; ++f) {
        DotPicture p;
        p.fillCircle(kCentre, kCentre, 2);
        p.ring(kCentre, kCentre, 3 + f * 3, 1.4);
        // The second ring runs half a cycle behind the first. At frame 0 the radii are 3 and 15,
        // and at frame 4 they are 15 and 27.
        p.ring(kCentre, kCentre, 3 + ((f + 4) % 8) * 3, 1.4);
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames crossSweep()
{
    Frames frames;
    for (int r = 2; r <= 24; r += 4) {
        DotPicture p;
        for (int y = 0; y < DotPicture::kSize; ++y)
            for (int x = 0; x < DotPicture::kSize; ++x)
                if (std::max(std::abs(x - kCentre), std::abs(y - kCentre)) <= r)
                    p.set(x, y);
        frames.push_back({p, kTick});
    }
    DotPicture full;
    full.fillRect(0, 0, DotPicture::kSize, DotPicture::kSize);
    DotPicture empty;
    frames.push_back({empty, kTick});
    frames.push_back({full, 2 * kTick});
    frames.push_back({empty, kTick});
    frames.push_back({full, 3 * kTick});
    frames.push_back({empty, 2 * kTick});
    return frames;
}

Frames thermometer()
{
    Frames frames;
    for (int f = 0; f < 8; ++f) {
        DotPicture p;
        p.line(20, 3, 20, 34);
        p.line(27, 3, 27, 34);
        p.line(21, 2, 26, 2);
        p.ring(23.5, 39, 6.5, 1.2);
        p.fillCircle(23.5, 39, 4.5);
        // The mercury top climbs three rows a frame, from row 31 at frame 0 to row 10 at frame 7.
        // The fill always runs down to row 35, where it meets the bulb.
        const int level = 31 - f * 3;
        p.fillRect(22, level, 4, 36 - level);
        for (int y = 6; y <= 30; y += 4)
            p.fillRect(29, y, y % 8 == 6 ? 3 : 2, 1);
        frames.push_back({p, f == 7 ? 4 * kTick : kTick});
    }
    return frames;
}

Frames heartbeatLine()
{
    // Height of the trace above the base line at each of 48 columns.
    int trace[48] = {};
    // Each pair gives a column and its height, and every column not listed stays on the base line.
    const int bumps[][2] = {{6, 1},   {7, 2},   {8, 2},  {9, 1},  {14, -2}, {15, 6}, {16, 14}, {17, 20}, {18, 9},
                            {19, -5}, {20, -3}, {28, 1}, {29, 2}, {30, 3},  {31, 3}, {32, 2},  {33, 1}};
    for (const auto& bump : bumps)
        trace[bump[0]] = bump[1];
    Frames frames;
    for (int f = 0; f < 12; ++f) {
        DotPicture p;
        for (int x = 0; x + 1 < DotPicture::kSize; ++x) {
            // The trace scrolls four columns a frame, and 12 frames × 4 = 48 columns make a full
            // cycle. Joining neighbouring columns with lines keeps the steep spikes unbroken.
            const int a = trace[(x + f * 4) % 48], b = trace[(x + 1 + f * 4) % 48];
            p.line(x, 25 - a, x + 1, 25 - b);
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames capsule()
{
    Frames frames;
    for (int f = 0; f < 8; ++f) {
        DotPicture p;
        const double angle = f * kPi / 8;
        for (int y = 0; y < DotPicture::kSize; ++y) {
            for (int x = 0; x < DotPicture::kSize; ++x) {
                const auto [u, v] = rotated(x, y, angle);
                auto inside = [&](double r) {
                    const double along = std::max(std::abs(u) - 9.0, 0.0);
                    // This measures the distance to a segment reaching 9 along u, so a radius test
                    // on it gives a pill shape with round ends.
                    return std::hypot(along, v) <= r;
                };
                // The half with u < 0 is solid, while the other half keeps only the ring between
                // radius 5.2 and 6.5.
                if (inside(6.5) && (u < 0 || !inside(5.2)))
                    p.set(x, y);
            }
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames twinklingStars()
{
    const int stars[][2] = {{23, 5}, {41, 22}, {6, 25}, {25, 42}, {28, 24}, {12, 19}, {36, 28}, {19, 33}};
    Frames frames;
    for (int f = 0; f < 6; ++f) {
        DotPicture p;
        for (int i = 0; i < 8; ++i) {
            const int x = stars[i][0], y = stars[i][1];
            const int phase = (f + i * 2) % 6;
            if (phase == 5)
                continue;
            p.set(x, y);
            // Each star has a six-step cycle: phase 0 and phase 4 are a lone dot, phases 1 and 3
            // add arms of two, and phase 2 adds arms of three plus the diagonals. Phase 5 was
            // already skipped and stays dark.
            const int arm = phase == 2 ? 3 : (phase == 1 || phase == 3) ? 2 : 0;
            for (int k = 1; k <= arm; ++k) {
                p.set(x - k, y);
                p.set(x + k, y);
                p.set(x, y - k);
                p.set(x, y + k);
            }
            if (phase == 2) {
                p.set(x - 1, y - 1);
                p.set(x + 1, y - 1);
                p.set(x - 1, y + 1);
                p.set(x + 1, y + 1);
            }
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames storm()
{
    DotPicture dark;
    cloud(dark);
    DotPicture bolt = dark;
    bolt.line(27, 19, 21, 29);
    bolt.line(21, 29, 27, 29);
    bolt.line(27, 29, 20, 45);
    bolt.line(28, 19, 22, 29);
    DotPicture flash;
    flash.fillRect(0, 0, DotPicture::kSize, DotPicture::kSize);
    // The dark cloud waits 50 hundredths, then the bolt flickers twice. The full flash lasts
    // kTick/2 = 5, and the bolt then stays for 30.
    return {{dark, 5 * kTick}, {bolt, kTick}, {dark, kTick}, {bolt, kTick}, {flash, kTick / 2}, {bolt, 3 * kTick}};
}

Frames fireworks()
{
    const int bursts[][2] = {{23, 9}, {9, 23}, {38, 22}, {24, 36}};
    Frames frames;
    for (int f = 0; f < 12; ++f) {
        DotPicture p;
        for (int b = 0; b < 4; ++b) {
            // Each burst runs three frames behind the one before it. Adding 12 keeps the remainder
            // non-negative, since f - b*3 can fall to -9.
            const int t = (f - b * 3 + 12) % 12;
            const int x = bursts[b][0], y = bursts[b][1];
            // For t 0 to 2 the rocket is two dots rising three rows a frame toward the burst
            // point. For t 3 to 7 twelve sparks spread on a ring of radius 1.8 to 9, and t 8 to 11
            // draw nothing.
            if (t < 3) {
                p.set(x, y + 8 - t * 3);
                p.set(x, y + 9 - t * 3);
            } else if (t < 8) {
                const double r = (t - 2) * 1.8;
                for (int k = 0; k < 12; ++k) {
                    const double a = k * kPi / 6;
                    p.set(int(std::lround(x + r * std::cos(a))), int(std::lround(y + r * std::sin(a))));
                }
            }
        }
        frames.push_back({p, kTick});
    }
    return frames;
}

Frames christmasTree()
{
    Frames frames;
    for (int f = 0; f < 4; ++f) {
        DotPicture p;
        for (int y = 4; y <= 36; ++y) {
            // The half-width grows by integer steps from 1 at row 4 to 15 at row 36. Each row
            // spans 24-half to 23+half, which is symmetric about the centre.
            const int half = 1 + (y - 4) * 14 / 32;
            p.fillRect(24 - half, y, 2 * half, 1);
        }
        p.fillRect(21, 37, 6, 7);
        // The lights are dots left dark in the branches, two sets in turn.
        for (int y = 8; y <= 35; y += 3) {
            for (int x = 10; x <= 38; x += 4) {
                // Every other row of lights is shifted two dots right. set(..., false) clears the
                // branch dot so the light shows as a gap, and the lit set swaps with each frame's
                // parity.
                const int shifted = x + ((y / 3) % 2) * 2;
                if (((shifted + y) / 2) % 2 == f % 2)
                    p.set(shifted, y, false);
            }
        }
        p.set(23, 0);
        p.set(24, 0);
        p.fillRect(22, 1, 4, 2);
        p.set(23, 3);
        p.set(24, 3);
        // The star at the top gains two side dots in the last two frames.
        if (f >= 2) {
            p.set(21, 1);
            p.set(26, 1);
        }
        frames.push_back({p, 2 * kTick});
    }
    return frames;
}

// Words scrolling through the middle band in large letters.
Frames scrollingWords(const std::string& text)
{
    const PixelFont font(PixelFont::Large, 2);
    const int width = font.width(text);
    Frames frames;
    // The text enters three dots in from the right edge and moves three dots a frame. It stops
    // once its right end has passed the left edge (x ≤ -width).
    for (int x = DotPicture::kSize - 3; x > -width; x -= 3) {
        DotPicture p;
        font.draw(p, x, 17, text);
        frames.push_back({p, kTick / 2});
    }
    // A blank picture is held for 3 ticks before the loop starts again.
    frames.push_back({DotPicture(), 3 * kTick});
    return frames;
}

DotPicture standingWords(const std::vector<std::string>& lines)
{
    bool large = lines.size() <= 2;
    for (const std::string& line : lines)
        large = large && PixelFont(PixelFont::Large).width(line) <= DotPicture::kSize;
    const PixelFont font(large ? PixelFont::Large : PixelFont::Small);
    const int gap = large ? 1 : 2;
    const int total = int(lines.size()) * font.height() + (int(lines.size()) - 1) * gap;
    // The text block is centred vertically in the band. When the spare rows are odd, the +1 puts
    // the extra row above the text, and the same holds horizontally below.
    int y = DotPicture::kBandStart + (DotPicture::kBandEnd - DotPicture::kBandStart - total + 1) / 2;
    DotPicture p;
    for (const std::string& line : lines) {
        font.draw(p, (DotPicture::kSize - font.width(line) + 1) / 2, y, line);
        y += font.height() + gap;
    }
    return p;
}

// A word that appears letter by letter, then blinks.
Frames spelledWord(const std::string& word)
{
    Frames frames;
    for (std::size_t n = 1; n <= word.size(); ++n)
        frames.push_back({standingWords({word.substr(0, n) + std::string(word.size() - n, ' ')}), 2 * kTick});
    const DotPicture whole = standingWords({word});
    DotPicture framed = whole;
    for (int x = 0; x < DotPicture::kSize; ++x) {
        framed.set(x, DotPicture::kBandStart);
        // The framed picture adds a full-width line on the band's first and last rows.
        framed.set(x, DotPicture::kBandEnd - 1);
    }
    // After spelling, the word blinks three times, alternating the framed picture (3 ticks) with
    // the plain one (2 ticks).
    for (int i = 0; i < 3; ++i) {
        frames.push_back({framed, 3 * kTick});
        frames.push_back({whole, 2 * kTick});
    }
    return frames;
}

} // namespace

const std::vector<int>& AnimationCatalogue::numbers()
{
    static const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    return all;
}

bool AnimationCatalogue::hasWords(int number)
{
    // This holds exactly for the numbers keyed in wordsTable(): 14 to 17 and 19 to 21.
    return wordsTable().count(number) > 0;
}

const std::vector<std::string>& AnimationCatalogue::languages()
{
    static const std::vector<std::string> all = {"FRANCAIS", "ENGLISH", "ITALIANO", "NEDERLANDS"};
    return all;
}

AnimationCatalogue::Frames AnimationCatalogue::moving(int number, const std::string& language)
{
    switch (number) {
    case 1:
        return rotatingCross();
    case 2:
        return beatingHeart();
    case 3:
        return clockFace();
    case 4:
        return sun();
    case 5:
        return rain();
    case 6:
        return snow();
    case 7:
        return pulseRings();
    case 8:
        return crossSweep();
    case 9:
        return thermometer();
    case 10:
        return heartbeatLine();
    case 11:
        return capsule();
    case 12:
        return twinklingStars();
    case 13:
        return storm();
    // Number 15 spells its word letter by letter instead of scrolling it.
    case 15:
        return spelledWord(wordsOf(number, language).scrolling);
    case 18:
        return fireworks();
    case 22:
        return christmasTree();
    default:
        // The language matters only here and for 15. Numbers with neither a drawing nor words get
        // an empty frame list.
        if (hasWords(number))
            return scrollingWords(wordsOf(number, language).scrolling);
        return {};
    }
}

DotPicture AnimationCatalogue::still(int number, const std::string& language)
{
    // Word animations take their standing lines before any frame is considered.
    if (hasWords(number))
        return standingWords(wordsOf(number, language).standing);
    if (number == 8) {
        // Number 8 ends on blinks, so its still picture is a full picture rather than one chosen
        // by counting dots.
        DotPicture full; // the green cross itself
        full.fillRect(0, 0, DotPicture::kSize, DotPicture::kSize);
        return full;
    }
    const Frames frames = moving(number, language);
    if (number == 13)
        return frames[1].first; // the bolt, not the flash
    // The most telling picture of each loop: the fullest one.
    std::size_t best = 0;
    int bestCount = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        int count = 0;
        for (int y = 0; y < DotPicture::kSize; ++y)
            for (int x = 0; x < DotPicture::kSize; ++x)
                count += DotPicture::inCross(x, y) && frames[i].first.at(x, y);
        // The strict > makes ties go to the earliest frame.
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    // An empty frame list yields a blank picture.
    return frames.empty() ? DotPicture() : frames[best].first;
}
