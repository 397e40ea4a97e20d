#pragma once

#include <QLabel>

// An underlined label that reacts to a click like a link, in the blue
// that translation leaves alone.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString& objectName, const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
