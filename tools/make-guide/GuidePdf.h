#pragma once

#include <QImage>
#include <QMap>
#include <QString>

// Lays the guide's HTML out on A4 pages with Qt's own PDF writer: a title
// and page number at the foot of every page, the pictures scaled to the
// text's width.
class GuidePdf
{
public:
    // pictures: by the names the HTML gives them ("picture:NAME").
    static bool write(const QString& title, const QString& html, const QMap<QString, QImage>& pictures,
                      const QString& path, QString* error);
};
