/*
 * Walks every descendant of a window and turns each translatable control into WindowText entries:
 * a key built from the window and control names, the text now shown, and a closure that sets a new
 * one. The window's own caption is always entry 0, which TranslateWindow and ExportTemplate rely
 * on to treat it specially. What is read depends on the control's class; the first matching cast
 * wins, so each object yields entries for one class only.
 */
#include "WindowTexts.h"

#include "widgets/LabeledEdit.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Excluded are unnamed objects, parts of compound controls (crossPartOfGroup), controls marked
// crossLiteral, and Qt's internal children whose names start with "qt_".
bool isTranslatable(const QObject* object)
{
    return !object->objectName().isEmpty() && !object->property("crossPartOfGroup").toBool() &&
           !object->property("crossLiteral").toBool() && !object->objectName().startsWith(QLatin1String("qt_"));
}

// Adds one entry per item, keyed "<prefix>Items.<i>" with no dot before Items: item 2 of combo
// "cbo" in window "frm" is "frm.cboItems.2". Each closure captures its own index.
void addItems(QList<WindowText>& texts, const QString& prefix, int count, const std::function<QString(int)>& get,
              const std::function<void(int, const QString&)>& set)
{
    for (int i = 0; i < count; ++i) {
        texts.append({prefix + QStringLiteral("Items.") + QString::number(i), get(i),
                      [set, i](const QString& value) { set(i, value); }});
    }
}

} // namespace

QList<WindowText> collectWindowTexts(QWidget* window)
{
    QList<WindowText> texts;
    const QString windowName = window->objectName();
    texts.append({windowName + QStringLiteral(".Caption"), window->windowTitle(),
                  [window](const QString& value) { window->setWindowTitle(value); }});

    // findChildren searches recursively, so controls nested in panels and group boxes, as well as
    // menus and actions, are all visited.
    const QList<QObject*> children = window->findChildren<QObject*>();
    for (QObject* object : children) {
        if (!isTranslatable(object))
            continue;
        const QString prefix = windowName + QLatin1Char('.') + object->objectName();
        const QString caption = prefix + QStringLiteral(".Caption");

        if (auto* label = qobject_cast<QLabel*>(object)) {
            texts.append({caption, label->text(), [label](const QString& v) { label->setText(v); }});
        } else if (auto* check = qobject_cast<QCheckBox*>(object)) {
            texts.append({caption, check->text(), [check](const QString& v) { check->setText(v); }});
        } else if (auto* radio = qobject_cast<QRadioButton*>(object)) {
            texts.append({caption, radio->text(), [radio](const QString& v) { radio->setText(v); }});
        } else if (auto* push = qobject_cast<QPushButton*>(object)) {
            texts.append({caption, push->text(), [push](const QString& v) { push->setText(v); }});
            // Push buttons also give their tooltip, under the ".Hint" suffix.
            texts.append(
                {prefix + QStringLiteral(".Hint"), push->toolTip(), [push](const QString& v) { push->setToolTip(v); }});
        } else if (auto* tool = qobject_cast<QToolButton*>(object)) {
            // Tool buttons give only their tooltip, and under ".hint" in lower case, unlike the
            // ".Hint" of push buttons.
            texts.append(
                {prefix + QStringLiteral(".hint"), tool->toolTip(), [tool](const QString& v) { tool->setToolTip(v); }});
        } else if (auto* group = qobject_cast<RadioGroup*>(object)) {
            // The item entries come before the title entry, in the order the group reports its
            // items.
            addItems(
                texts, prefix, group->count(), [group](int i) { return group->itemText(i); },
                [group](int i, const QString& v) { group->setItemText(i, v); });
            texts.append({caption, group->title(), [group](const QString& v) { group->setTitle(v); }});
        } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
            texts.append({caption, box->title(), [box](const QString& v) { box->setTitle(v); }});
        } else if (auto* panel = qobject_cast<Panel*>(object)) {
            // Panel captions are translated when applied but left out of the template export
            // (exported is false).
            texts.append({caption, panel->caption(), [panel](const QString& v) { panel->setCaption(v); }, false});
        } else if (auto* labeled = qobject_cast<LabeledEdit*>(object)) {
            texts.append({caption, labeled->caption(), [labeled](const QString& v) { labeled->setCaption(v); }});
        } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
            // The column titles; the rows are data.
            QTreeWidgetItem* header = tree->headerItem();
            for (int i = 0; i < header->columnCount(); ++i) {
                // Column keys follow the items pattern, with no dot before Columns: column 0 of
                // tree "tv" in window "frm" is "frm.tvColumns.0".
                texts.append({prefix + QStringLiteral("Columns.") + QString::number(i), header->text(i),
                              [header, i](const QString& v) { header->setText(i, v); }});
            }
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            addItems(
                texts, prefix, list->count(), [list](int i) { return list->item(i)->text(); },
                [list](int i, const QString& v) { list->item(i)->setText(v); });
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            addItems(
                texts, prefix, combo->count(), [combo](int i) { return combo->itemText(i); },
                [combo](int i, const QString& v) { combo->setItemText(i, v); });
            // Entries are added after the items, so when applied in order the items are already
            // translated. An editable combo simply shows the new text; otherwise the text must
            // match an existing item, or the selection stays as it was.
            texts.append({caption, combo->currentText(), [combo](const QString& v) {
                              if (combo->isEditable())
                                  combo->setEditText(v);
                              else if (const int index = combo->findText(v); index >= 0)
                                  combo->setCurrentIndex(index);
                          }});
        } else if (auto* menu = qobject_cast<QMenu*>(object)) {
            texts.append({caption, menu->title(), [menu](const QString& v) { menu->setTitle(v); }});
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            // Separators carry no text and are skipped.
            if (action->isSeparator())
                continue;
            texts.append({caption, action->text(), [action](const QString& v) { action->setText(v); }});
        }
    }
    return texts;
}
