#pragma once

#include "Panel.h"

#include <QList>
#include <QString>

class LinkLabel;
class QLabel;

// A panel of fixed help text in one language, with a link. Every line is a
// label of its own, named after the panel ("pnl1Line2"), so that each line is
// one plain value of a translation file, which cannot hold line breaks; text()
// gives the lines back with their breaks. The link stands on the right of the
// text, or lies over the word of the text that it repeats ("here").
class LanguagePanel : public Panel
{
    Q_OBJECT
public:
    enum class LinkPlace { Beside, OverWord };

    LanguagePanel(const QString& objectName, const QString& text, LinkLabel* link, LinkPlace place,
                  QWidget* parent = nullptr);

    QString text() const;
    // The labels of the lines that are not empty.
    QList<QLabel*> lines() const;
    LinkLabel* link() const { return m_link; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeLinkOverWord();

    struct Line
    {
        QLabel* label;
        QString lineBreak; // what followed the line in the text
    };
    QList<Line> m_lines;
    LinkLabel* m_link;
    LinkPlace m_place;
};
