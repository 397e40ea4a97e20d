#pragma once

#include <QString>
#include <QStringList>

// The guide's source: a small Markdown subset that a translator can edit in
// any text editor. "# " the title, "## " and "### " headings, paragraphs
// separated by blank lines, "- " and "1. " list items, a line "![caption](name)"
// for a picture of the editor, **bold** and `code` inside a line.
class GuideMarkup
{
public:
    struct Result
    {
        QString title;
        QString html;
        // The pictures in the order they appear; the HTML names them "picture:NAME".
        QStringList pictures;
        // Lines the subset does not know, as "line N: text"; the HTML skips nothing.
        QStringList problems;
    };

    static Result toHtml(const QString& source);
};
