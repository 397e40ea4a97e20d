/*
 * Keeps a 48 x 48 grid of on/off dots in one flat row-major array. Every drawing helper writes
 * through set, which drops points off the grid, so shapes may run past the edges. Lines use
 * integer error steps, while circles and rings test each dot's distance from a centre. render
 * reads only the dots inside the cross and turns each into a block of palette indices, leaving the
 * rest Outside.
 */
#include "DotPicture.h"

#include <cmath>
#include <cstdlib>

bool DotPicture::inCross(int x, int y)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return false;
    // A dot belongs when its column or its row lies in [16, 32): (0, 20) is in the cross, (0, 0)
    // is not.
    return (x >= kBandStart && x < kBandEnd) || (y >= kBandStart && y < kBandEnd);
}

void DotPicture::set(int x, int y, bool on)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return;
    // Row-major: dot (3, 2) is element 2 * 48 + 3 = 99.
    m_dots[std::size_t(y * kSize + x)] = on;
}

bool DotPicture::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return false;
    return m_dots[std::size_t(y * kSize + x)];
}

void DotPicture::clear()
{
    m_dots.fill(false);
}

void DotPicture::fillRect(int x, int y, int width, int height, bool on)
{
    // A zero or negative width or height draws nothing.
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i)
            set(i, j, on);
}

void DotPicture::line(int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Integer line stepping with dy kept negative, so err starts at dx + dy. From (0,0) to (3,1):
    // dx 3, dy -1, err 2, and the dots set are (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        set(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        // Both tests can pass in one turn, which makes a diagonal step.
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void DotPicture::fillCircle(double cx, double cy, double radius, bool on)
{
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (std::hypot(x - cx, y - cy) <= radius)
                set(x, y, on);
}

void DotPicture::ring(double cx, double cy, double radius, double thickness)
{
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            // Accepts a band thickness wide centred on the radius: radius 10, thickness 1 keeps
            // distances 9.5 to 10.5.
            if (d <= radius + thickness / 2 && d >= radius - thickness / 2)
                set(x, y);
        }
    }
}

std::vector<std::uint8_t> DotPicture::render() const
{
    const int side = kSize * kScale;
    std::vector<std::uint8_t> pixels(std::size_t(side * side), Outside);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!inCross(x, y))
                continue;
            const std::uint8_t ink = at(x, y) ? Lit : Unlit;
            // Only kScale - 1 = 3 rows and columns are painted, so the last row and column of each
            // 4 x 4 block stay Outside and form the gap.
            for (int j = 0; j < kScale - 1; ++j)
                for (int i = 0; i < kScale - 1; ++i)
                    pixels[std::size_t((y * kScale + j) * side + x * kScale + i)] = ink;
        }
    }
    return pixels;
}
