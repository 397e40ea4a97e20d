/*
 * A small dialog that lists the language names found in a folder in a combo box; on OK it emits
 * the chosen name and closes. The list is read again on every show, so files added between
 * openings appear.
 */
#include "TlanguageForm.h"

#include "Translation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TlanguageForm::TlanguageForm(const QString& languageDir, QWidget* parent)
    : QDialog(parent)
    , m_languageDir(languageDir)
    , m_combo(new QComboBox(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("languageForm"));
    setWindowTitle(QStringLiteral("Language"));
    m_combo->setObjectName(QStringLiteral("languagecombobox"));
    m_combo->setProperty("crossLiteral", true); // the entries are language names
    // Editable only so that it can show a name that is not in the list; typing is refused.
    m_combo->setEditable(true);
    m_combo->setCompleter(nullptr);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->lineEdit()->setReadOnly(true);
    m_combo->setMinimumWidth(180);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    layout->addWidget(m_ok);

    connect(m_combo, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &TlanguageForm::onOk);
}

void TlanguageForm::showEvent(QShowEvent* event)
{
    m_combo->clear();
    m_combo->addItems(TranslationFile::languages(m_languageDir));
    // With no current language set, FRANCAIS is shown even if it is not among the listed names,
    // which the editable combo allows.
    m_combo->setEditText(m_current.isEmpty() ? QStringLiteral("FRANCAIS") : m_current);
    // The connected slot disables OK whenever the text becomes empty; here the text was just set,
    // so OK starts enabled.
    m_ok->setEnabled(true);
    QDialog::showEvent(event);
}

void TlanguageForm::onOk()
{
    const QString language = m_combo->currentText();
    // An empty text leaves the window open and emits nothing.
    if (language.isEmpty())
        return;
    Q_EMIT languageChosen(language);
    close();
}
