#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// A picture for the text window: 16 rows of W cells, on or off, before any
// inversion. Reads outside the picture give an unlit cell, so no effect and no
// picture width can read beyond it.
class PreviewPicture
{
public:
    static constexpr int kRows = 16;

    PreviewPicture() = default;
    // An all-off picture of the given width.
    explicit PreviewPicture(int width);

    // The top 16 rows of an image, at most maxColumns wide (0: the whole
    // width); a pixel is on when its red component is 160 or more. Missing
    // rows and columns are off.
    static PreviewPicture fromImage(const QImage& image, int maxColumns = 0);
    // The same from a bitmap file; a missing or unreadable file gives an
    // all-off picture of width max(maxColumns, 48) and a message naming the file.
    static PreviewPicture fromFile(const QString& path, int maxColumns, QString* error);
    // Rows of '#' (on) and any other character (off); for pictures composed
    // elsewhere and for tests. Short rows are padded off.
    static PreviewPicture fromText(const QStringList& rows);

    int width() const { return m_width; }
    bool cell(int row, int column) const;
    void setCell(int row, int column, bool on);

private:
    int m_width = 0;
    QVector<quint8> m_cells; // row-major, kRows * m_width
};
