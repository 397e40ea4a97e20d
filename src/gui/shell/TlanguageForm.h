#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The language window (objectName "languageForm"): a choice among the
// translation files of the home.
class TlanguageForm : public QDialog
{
    Q_OBJECT
public:
    TlanguageForm(const QString& languageDir, QWidget* parent = nullptr);

    QComboBox* languageBox() const { return m_combo; }
    QPushButton* okButton() const { return m_ok; }
    // The language the window shows when it opens.
    void setCurrentLanguage(const QString& language) { m_current = language; }

Q_SIGNALS:
    void languageChosen(const QString& language);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOk();

    QString m_languageDir;
    QString m_current;
    QComboBox* m_combo;
    QPushButton* m_ok;
};
