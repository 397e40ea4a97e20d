#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One picture of the sign: 48 x 48 dots of which only those inside the cross
// (the middle band of 16 dots, across and down) exist. Drawing outside the
// cross is allowed and simply not shown, as on the sign.
class DotPicture
{
public:
    static constexpr int kSize = 48;
    static constexpr int kBandStart = 16;
    static constexpr int kBandEnd = 32; // exclusive
    static constexpr int kScale = 4;    // screen pixels per dot

    // Palette indices of the rendered picture.
    enum Ink : std::uint8_t { Outside = 0, Unlit = 1, Lit = 2 };

    static bool inCross(int x, int y);

    void set(int x, int y, bool on = true);
    bool at(int x, int y) const;
    void clear();

    void fillRect(int x, int y, int width, int height, bool on = true);
    void line(int x0, int y0, int x1, int y1);
    // Every dot whose centre lies within the circle.
    void fillCircle(double cx, double cy, double radius, bool on = true);
    void ring(double cx, double cy, double radius, double thickness = 1.0);

    // 192 x 192 palette indices: each lit dot a 3 x 3 square with a dark gap,
    // the unlit dots of the cross dim, everything else black.
    std::vector<std::uint8_t> render() const;

private:
    std::array<bool, kSize * kSize> m_dots{};
};
