/*
 * Declares the caption-over-field widget, giving direct access to its label and its edit.
 */
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A one-line field with its label above it.
class LabeledEdit : public QWidget
{
    Q_OBJECT
public:
    LabeledEdit(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    // The returned widgets are children of this one, which owns them.
    QLineEdit* edit() const { return m_edit; }
    QLabel* label() const { return m_label; }

private:
    QLabel* m_label;
    QLineEdit* m_edit;
};
