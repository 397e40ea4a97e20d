#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// One translatable text of a window: its key in a translation file, its
// current value, and how to set it.
struct WindowText
{
    QString key;
    QString text;
    std::function<void(const QString&)> apply;
    bool exported = true; // written by the template export
};

// The translatable texts of a window, found by the class of each control:
// captions, hints, list entries and column titles ("<list>Columns.<i>"),
// keyed by window and control name.
// Controls without a name, the parts of a compound control and controls
// marked "crossLiteral" (numbers, serials) are not translated.
QList<WindowText> collectWindowTexts(QWidget* window);
