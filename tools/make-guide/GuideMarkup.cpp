/*
 * Turns the guide's Markdown subset into one HTML string, line by line. toHtml trims each line and
 * tests it in a fixed order against heading, picture, bullet and numbered patterns, then hands it
 * to Builder. Builder holds the open paragraph, the open list item and the open list tag, and
 * writes them into result.html when a blank line, a block or a different list closes them. Along
 * the way the first level-one heading becomes the title, picture names are collected in order, and
 * lines with leftover markup are noted as problems but still kept as text.
 */
#include "GuideMarkup.h"

#include <QRegularExpression>

namespace {

// Escapes the text, then turns **bold** and `code` into their HTML.
QString inlineHtml(const QString& text)
{
    // Lazy, so "**a** and **b**" gives two bold parts rather than one that spans the middle.
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    static const QRegularExpression code(QStringLiteral("`([^`]+)`"));
    QString html = text.toHtmlEscaped();
    // Runs after escaping, which leaves * and ` untouched. Because bold goes first, ** inside
    // backticks also turns bold.
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    html.replace(code, QStringLiteral("<code>\\1</code>"));
    return html;
}

class Builder
{
public:
    GuideMarkup::Result result;

    void paragraphLine(const QString& line)
    {
        // A line continues the current item only while a list and an item are open; otherwise any
        // list is closed and the line joins the paragraph, the pieces later joined with spaces.
        if (m_list.isEmpty() || m_item.isEmpty()) {
            closeList();
            m_paragraph << line;
        } else {
            m_item << line; // a continuation of the list item
        }
    }
    void listItem(const QString& tag, const QString& text)
    {
        flushParagraph();
        // Changing between ul and ol closes the old list and opens the new one, while the same tag
        // keeps the list open and only writes out the previous item.
        if (m_list != tag) {
            closeList();
            m_list = tag;
            result.html += QLatin1Char('<') + tag + QLatin1Char('>');
        }
        flushItem();
        m_item << text;
    }
    void block(const QString& html)
    {
        // Headings and pictures first end any open paragraph or list, so they never land inside
        // one.
        flushAll();
        result.html += html;
    }
    void flushAll()
    {
        flushParagraph();
        closeList();
    }

private:
    void flushParagraph()
    {
        if (m_paragraph.isEmpty())
            return;
        result.html += QStringLiteral("<p>") + inlineHtml(m_paragraph.join(QLatin1Char(' '))) + QStringLiteral("</p>");
        m_paragraph.clear();
    }
    void flushItem()
    {
        if (m_item.isEmpty())
            return;
        result.html += QStringLiteral("<li>") + inlineHtml(m_item.join(QLatin1Char(' '))) + QStringLiteral("</li>");
        m_item.clear();
    }
    void closeList()
    {
        // The item is written before the closing tag, so </li> precedes </ul> or </ol>.
        flushItem();
        if (m_list.isEmpty())
            return;
        result.html += QStringLiteral("</") + m_list + QLatin1Char('>');
        m_list.clear();
    }

    QStringList m_paragraph;
    QStringList m_item;
    QString m_list;
};

} // namespace

GuideMarkup::Result GuideMarkup::toHtml(const QString& source)
{
    // One to three # and a space: "#### x" falls through to paragraph text and is flagged by
    // markupLeft.
    static const QRegularExpression heading(QStringLiteral("^(#{1,3}) (.+)$"));
    // The name allows only word characters, dots and hyphens, which is what lets GuidePdf and main
    // build "picture:NAME" and NAME.png from it.
    static const QRegularExpression picture(QStringLiteral("^!\\[(.*)\\]\\(([\\w.-]+)\\)$"));
    static const QRegularExpression bullet(QStringLiteral("^- (.+)$"));
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\. (.+)$"));
    // Tested on the raw, untrimmed line so four leading spaces are still visible; it also catches
    // "* " bullets and "1)" numbering.
    static const QRegularExpression markupLeft(QStringLiteral("^(#|!\\[|\\* |\\d+\\)|\\s{4})"));
    Builder b;
    const QStringList lines = source.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString raw = lines.at(i);
        const QString line = raw.trimmed();
        QRegularExpressionMatch m;
        if (line.isEmpty()) {
            b.flushAll();
        } else if ((m = heading.match(line)).hasMatch()) {
            const int level = int(m.captured(1).size());
            const QString text = m.captured(2).trimmed();
            // Only the first level-one heading becomes the title; later ones still render as h1.
            if (level == 1 && b.result.title.isEmpty())
                b.result.title = text;
            b.block(QStringLiteral("<h%1>%2</h%1>").arg(level).arg(inlineHtml(text)));
        } else if ((m = picture.match(line)).hasMatch()) {
            // Appended per occurrence, so a picture used twice is listed twice.
            b.result.pictures << m.captured(2);
            // The size is set by the layout, which knows the page.
            b.block(QStringLiteral("<p align=\"center\"><img src=\"picture:%1\"/><br/><i>%2</i></p>")
                        .arg(m.captured(2).toHtmlEscaped(), inlineHtml(m.captured(1))));
        } else if ((m = bullet.match(line)).hasMatch()) {
            b.listItem(QStringLiteral("ul"), m.captured(1));
        } else if ((m = numbered.match(line)).hasMatch()) {
            b.listItem(QStringLiteral("ol"), m.captured(1));
        } else {
            if (markupLeft.match(raw).hasMatch())
                b.result.problems << QStringLiteral("line %1: %2").arg(i + 1).arg(line);
            b.paragraphLine(line);
        }
    }
    // Writes out the last paragraph or list even when the source has no trailing blank line.
    b.flushAll();
    if (b.result.title.isEmpty())
        b.result.problems << QStringLiteral("no title (a first line \"# ...\")");
    return b.result;
}
