/*
 * Builds one QLabel per line of the text and stores with each the break that ended it, so text()
 * rebuilds the input exactly. Labels of non-empty lines are named objectName + "Line" + n, where n
 * counts every line. Beside puts the link in a row to the right of the lines. OverWord leaves it
 * floating over them, and placeLinkOverWord() moves it whenever the panel is shown or a line label
 * is resized, moved, shown or changes font.
 */
#include "LanguagePanel.h"

#include "LinkLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

LanguagePanel::LanguagePanel(const QString& objectName, const QString& text, LinkLabel* link, LinkPlace place,
                             QWidget* parent)
    : Panel(objectName, parent)
    , m_link(link)
    , m_place(place)
{
    setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    // \r\n is tried first, so it counts as one break. Example: "ab\r\n\ncd" gives "ab" as Line1,
    // an unnamed empty label, and "cd" as Line3.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    qsizetype start = 0;
    int number = 0;
    while (true) {
        const QRegularExpressionMatch match = lineBreak.match(text, start);
        const qsizetype end = match.hasMatch() ? match.capturedStart() : text.size();
        auto* label = new QLabel(text.mid(start, end - start), this);
        ++number;
        // Empty lines keep their place but have nothing to translate.
        if (!label->text().isEmpty())
            label->setObjectName(objectName + QStringLiteral("Line") + QString::number(number));
        label->setIndent(0);
        label->setMinimumHeight(label->fontMetrics().height());
        label->installEventFilter(this);
        column->addWidget(label);
        m_lines.append({label, match.hasMatch() ? match.captured() : QString()});
        if (!match.hasMatch())
            break;
        start = match.capturedEnd();
        // Example: "ab\n" leaves start at 3, the text's size, so an empty label with no break is
        // added and text() still returns "ab\n".
        if (start == text.size()) {
            // A final break ends an empty last line.
            auto* last = new QLabel(this);
            last->setMinimumHeight(last->fontMetrics().height());
            column->addWidget(last);
            m_lines.append({last, QString()});
            break;
        }
    }

    m_link->setParent(this);
    if (m_place == LinkPlace::Beside) {
        auto* row = new QHBoxLayout(this);
        row->addLayout(column, 1);
        row->addWidget(m_link, 0, Qt::AlignVCenter);
    } else {
        // The link is not in the layout here; it is positioned by hand.
        setLayout(column);
        column->setContentsMargins(6, 6, 6, 6);
        // The link covers the word it repeats.
        m_link->setAutoFillBackground(true);
        QPalette palette = m_link->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_link->setPalette(palette);
    }
}

QString LanguagePanel::text() const
{
    QString text;
    for (const Line& line : m_lines)
        text += line.label->text() + line.lineBreak;
    return text;
}

QList<QLabel*> LanguagePanel::lines() const
{
    QList<QLabel*> labels;
    for (const Line& line : m_lines) {
        // Names are given only at construction, so this follows the original text, not the current
        // one.
        if (!line.label->objectName().isEmpty())
            labels << line.label;
    }
    return labels;
}

bool LanguagePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_place == LinkPlace::OverWord) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::FontChange:
            placeLinkOverWord();
            break;
        default:
            break;
        }
    }
    return Panel::eventFilter(watched, event);
}

void LanguagePanel::showEvent(QShowEvent* event)
{
    Panel::showEvent(event);
    if (m_place == LinkPlace::OverWord)
        placeLinkOverWord();
}

void LanguagePanel::placeLinkOverWord()
{
    m_link->adjustSize();
    const QString word = m_link->text();
    // The \b bounds keep the link off longer words that contain it; escape() makes any punctuation
    // literal.
    const QRegularExpression wholeWord(QStringLiteral("\\b") + QRegularExpression::escape(word) +
                                       QStringLiteral("\\b"));
    QLabel* host = nullptr;
    QString before; // the text left of the link
    for (const Line& line : m_lines) {
        if (word.isEmpty())
            break;
        if (const QRegularExpressionMatch match = wholeWord.match(line.label->text()); match.hasMatch()) {
            host = line.label;
            before = line.label->text().left(match.capturedStart());
            break;
        }
    }
    if (!host) {
        // A translation without the word: the link follows the last line of text.
        for (const Line& line : m_lines) {
            // Each non-empty line overwrites host, so the last one wins; the added space leaves a
            // gap before the link.
            if (!line.label->text().isEmpty()) {
                host = line.label;
                before = line.label->text() + QLatin1Char(' ');
            }
        }
    }
    // All lines are empty: the link stays where it was.
    if (!host)
        return;
    const QRect contents = host->contentsRect();
    // Example: for "Click here" with the link "here", x is the width of "Click " in the label's
    // font, past its left edge; y centres the link on the label.
    const int x = contents.left() + host->margin() + host->fontMetrics().horizontalAdvance(before);
    const int y = contents.top() + (contents.height() - m_link->height()) / 2;
    m_link->move(host->mapTo(this, QPoint(x, y)));
    m_link->raise();
}
