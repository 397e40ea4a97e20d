/*
 * A caption label stacked above a line edit with no margins. The label is the edit's buddy, so a
 * mnemonic in the caption focuses the field. caption() and setCaption() read and write the label's
 * text.
 */
#include "LabeledEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LabeledEdit::LabeledEdit(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(caption, this))
    , m_edit(new QLineEdit(this))
{
    setObjectName(objectName);
    m_label->setProperty("crossPartOfGroup", true);
    m_label->setBuddy(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
}

QString LabeledEdit::caption() const
{
    return m_label->text();
}

void LabeledEdit::setCaption(const QString& caption)
{
    m_label->setText(caption);
}
