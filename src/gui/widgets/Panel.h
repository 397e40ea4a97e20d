#pragma once

#include <QFrame>
#include <QString>

// A raised frame that may show a caption in its middle, as panels of the
// sign windows do; its children are laid over it.
class Panel : public QFrame
{
    Q_OBJECT
public:
    explicit Panel(const QString& objectName, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};
