/*
 * Holds the brightness setting of the program being edited as radio buttons: an automatic/manual
 * pair and three levels that are enabled only in manual mode. FormShow() reads the file's values
 * for m_store.editing into m_current and sets the buttons to match. setIndex() sets the buttons
 * from an index, and save() turns the checked buttons into a Brightness and writes it back. Every
 * show made by code calls FormShow(), so the buttons follow the file each time.
 */
#include "Tbrightform.h"

#include "IniFile.h"
#include "ProgramStore.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Auto-exclusive radio buttons only exclude siblings, so the parent passed here decides the group.
QRadioButton* radio(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

Tbrightform::Tbrightform(const QString& iniPath, ProgramStore& store, QWidget* parent)
    : QDialog(parent)
    , m_iniPath(iniPath)
    , m_store(store)
    , m_valider(new QPushButton(QStringLiteral("Valider"), this))
    , m_quit(new QPushButton(QStringLiteral("Quitter"), this))
{
    setObjectName(QStringLiteral("brightform"));
    setWindowTitle(QStringLiteral("Luminosite"));

    // Two groups: the mode, and the level that only counts when manual.
    auto* modes = new QWidget(this);
    m_automatic = radio("RadioButton1", QStringLiteral("Automatique"), modes);
    m_manual = radio("RadioButton2", QStringLiteral("Manuelle"), modes);
    auto* modeLayout = new QVBoxLayout(modes);
    modeLayout->addWidget(m_automatic);
    modeLayout->addWidget(m_manual);
    auto* levels = new QWidget(this);
    auto* levelLayout = new QVBoxLayout(levels);
    const char* names[] = {"RadioButton3", "RadioButton4", "RadioButton5"};
    const QString texts[] = {QStringLiteral("Faible"), QStringLiteral("Normale"), QStringLiteral("Forte")};
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = radio(names[i], texts[i], levels);
        levelLayout->addWidget(m_levels[i]);
    }

    // The two mode buttons share a parent and already exclude each other; these handlers also
    // enable the levels only in manual mode, and they ignore the toggled(false) of the button
    // being unchecked.
    connect(m_automatic, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_manual->setChecked(false);
        for (QRadioButton* level : m_levels)
            level->setEnabled(false);
    });
    connect(m_manual, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_automatic->setChecked(false);
        for (QRadioButton* level : m_levels)
            level->setEnabled(true);
    });

    m_valider->setObjectName(QStringLiteral("Button1"));
    m_quit->setObjectName(QStringLiteral("Button2"));
    connect(m_valider, &QPushButton::clicked, this, &Tbrightform::save);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::close);

    auto* choices = new QHBoxLayout;
    choices->addWidget(modes);
    choices->addWidget(levels);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_valider);
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(buttons);
}

void Tbrightform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show caused by code, such as show() or exec(), rereads the file; a spontaneous show
    // from the window system does not.
    if (!event->spontaneous())
        FormShow();
}

void Tbrightform::FormShow()
{
    // m_current keeps the values read even when the buttons cannot show them; save() later passes
    // m_current.level to Brightness::fromIndex().
    m_current = Brightness::load(IniFile(m_iniPath), m_store.editing);
    // autoValue 1 means automatic and 2 manual; any other value leaves the buttons alone, and
    // autoValue 2 with level 0 checks Manuelle but keeps the old level buttons.
    if (m_current.autoValue == 1) {
        m_automatic->setChecked(true);
        // Automatic clears all three levels and disables them.
        setLevelButtons(false, 0);
    } else if (m_current.autoValue == 2) {
        m_manual->setChecked(true);
        if (m_current.level >= 1 && m_current.level <= 3)
            setLevelButtons(true, m_current.level);
    }
}

void Tbrightform::setLevelButtons(bool enabled, int checkedLevel)
{
    for (int i = 0; i < 3; ++i) {
        QRadioButton* level = m_levels[i];
        level->setEnabled(enabled);
        // Exclusive buttons cannot all be cleared while exclusive.
        level->setAutoExclusive(false);
        // For example, checkedLevel 2 checks only the second button, and 0 clears all three.
        level->setChecked(i + 1 == checkedLevel);
        level->setAutoExclusive(true);
    }
}

void Tbrightform::setIndex(int index)
{
    // Checking a mode button runs its toggled handler, which sets the levels' enabled state; index
    // 0 leaves any checked level in place, and an index outside 0 to 3 changes nothing.
    if (index == 0) {
        m_automatic->setChecked(true);
    } else if (index >= 1 && index <= 3) {
        m_manual->setChecked(true);
        setLevelButtons(true, index);
    }
}

bool Tbrightform::save()
{
    Brightness chosen;
    if (m_automatic->isChecked()) {
        chosen = Brightness::fromIndex(0, m_current.level);
    } else {
        int level = 0;
        for (int i = 0; i < 3; ++i) {
            // A level that is checked but disabled does not count as chosen.
            if (m_levels[i]->isChecked() && m_levels[i]->isEnabled())
                level = i + 1;
        }
        if (level == 0)
            return true; // nothing chosen: nothing to write
        chosen = Brightness::fromIndex(level, m_current.level);
    }
    // The file is opened only when something will be written.
    IniFile ini(m_iniPath);
    QString error;
    if (chosen.save(ini, m_store.editing, &error))
        return true;
    // The message is parented to this dialog when it is visible, and otherwise to its parent, so
    // it appears over a window the user sees.
    MessageBox::warning(isVisible() ? this : parentWidget(), windowTitle(), error);
    return false;
}
