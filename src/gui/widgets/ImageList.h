#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

// A numbered set of pictures owned by a window (flags, button states).
class ImageList : public QObject
{
    Q_OBJECT
public:
    ImageList(const QString& objectName, QObject* parent = nullptr);

    void add(const QPixmap& pixmap) { m_images.append(pixmap); }
    int count() const { return int(m_images.size()); }
    QPixmap image(int index) const { return m_images.value(index); }

private:
    QList<QPixmap> m_images;
};
