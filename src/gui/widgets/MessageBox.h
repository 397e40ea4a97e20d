#pragma once

#include <QHash>
#include <QMessageBox>

// Every question and error box of the program goes through here, so that a
// test can give the answer in advance instead of a person.
class MessageBox
{
public:
    static QMessageBox::StandardButton question(QWidget* parent, const QString& caption, const QString& text,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::No);
    static void warning(QWidget* parent, const QString& caption, const QString& text);
    // A warning that can be turned down: Ok or Cancel.
    static QMessageBox::StandardButton warningOkCancel(QWidget* parent, const QString& caption, const QString& text,
                                                       QMessageBox::StandardButton defaultButton = QMessageBox::Cancel);
    static void information(QWidget* parent, const QString& caption, const QString& text);
    // Save, Discard or Cancel, with the captions given (the user's language);
    // Cancel is the default, so nothing is lost by a hurried key.
    static QMessageBox::StandardButton saveDiscardCancel(QWidget* parent, const QString& caption, const QString& text,
                                                         const QString& save, const QString& discard,
                                                         const QString& cancel);

    // The next box is not shown and answers this; called again, the boxes
    // after it answer in turn. NoButton forgets what was not asked yet.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // Tests and unattended runs: boxes are not shown, questions answer their default.
    static void setUnattended(bool unattended);
    // The text of the last box, shown or answered in advance.
    static QString lastText();

private:
    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            const QHash<QMessageBox::StandardButton, QString>& captions = {});
};
