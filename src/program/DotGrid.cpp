/*
 * Stores the dot rectangle as a flat row-major byte vector of width times height cells. Every
 * write goes through setDot, which ignores positions outside the grid. So fromRows, paste and
 * centredIn can clip freely without bounds checks of their own.
 */
#include "DotGrid.h"

#include <algorithm>

DotGrid::DotGrid(int width, int height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
    , m_cells(std::size_t(m_width) * std::size_t(m_height), 0)
{
}

DotGrid DotGrid::fromRows(const QStringList& rows, int scale)
{
    scale = std::max(scale, 1);
    int width = 0;
    for (const QString& row : rows)
        width = std::max(width, int(row.size()));
    // Short lines leave their right part off; with scale 2, a 12-character line becomes 24
    // columns.
    DotGrid grid(width * scale, int(rows.size()) * scale);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] != QLatin1Char('#'))
                continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    grid.setDot(x * scale + dx, y * scale + dy, true);
        }
    }
    return grid;
}

void DotGrid::setDot(int column, int row, bool on)
{
    if (column < 0 || column >= m_width || row < 0 || row >= m_height)
        return;
    m_cells[std::size_t(row * m_width + column)] = on ? 1 : 0;
}

void DotGrid::paste(const DotGrid& other, int column, int row)
{
    for (int y = 0; y < other.m_height; ++y)
        for (int x = 0; x < other.m_width; ++x)
            setDot(column + x, row + y, other.dot(x, y));
}

DotGrid DotGrid::centredIn(int windowWidth) const
{
    DotGrid window(windowWidth, m_height);
    // When the grid is wider the offset is negative and paste drops both edges: width 50 in a
    // 48-column window gives offset (48 - 50) / 2 = -1.
    window.paste(*this, (window.m_width - m_width) / 2, 0);
    return window;
}

QStringList DotGrid::rows() const
{
    QStringList lines;
    for (int y = 0; y < m_height; ++y) {
        QString line(m_width, QLatin1Char('.'));
        for (int x = 0; x < m_width; ++x) {
            if (dot(x, y))
                line[x] = QLatin1Char('#');
        }
        lines.append(line);
    }
    return lines;
}

int DotGrid::firstLitRow() const
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (dot(x, y))
                return y;
    return -1;
}

int DotGrid::lastLitRow() const
{
    for (int y = m_height - 1; y >= 0; --y)
        for (int x = 0; x < m_width; ++x)
            if (dot(x, y))
                return y;
    return -1;
}

bool DotGrid::operator==(const DotGrid& other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_cells == other.m_cells;
}
