/*
 * Builds one radio button per item, in a vertical or horizontal box, and registers each in a
 * QButtonGroup with its index as id. Indexes, ids and texts therefore stay aligned, and every
 * accessor goes through the group.
 */
#include "RadioGroup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString& objectName, const QStringList& items, QWidget* parent,
                       Qt::Orientation orientation)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this))
                                               : new QHBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i), this);
        // The buttons are parts of the group; the group's items carry their texts.
        radio->setProperty("crossPartOfGroup", true);
        m_group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // idToggled also fires for the button being unchecked; only the checked one is signalled, so
    // each change emits once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT itemIndexChanged(id);
    });
}

int RadioGroup::count() const
{
    return m_group->buttons().size();
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

QString RadioGroup::itemText(int index) const
{
    const QAbstractButton* b = m_group->button(index);
    // An index with no button gives an empty text, and setItemText() ignores it.
    return b ? b->text() : QString();
}

void RadioGroup::setItemText(int index, const QString& text)
{
    if (QAbstractButton* b = m_group->button(index))
        b->setText(text);
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An index with no button, such as -1, clears the choice. An exclusive group refuses to
    // uncheck its checked button, so exclusivity is lifted for the moment. No itemIndexChanged
    // follows, since only unchecking happens.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}
