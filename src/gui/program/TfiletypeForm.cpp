/*
 * Builds the item type dialog and turns its kind and animation choices into a pending item through
 * NewItemFactory. createItem and kindButton set the two combo boxes in code and call onOk for a
 * program, and chooseAnimation first checks the animation limit in the ini file. The visible OK
 * button runs the same onOk. onOk reads the controls, asks the factory to add the item to the
 * store, and then emits itemCreated with the store's current item.
 */
#include "TfiletypeForm.h"

#include "AnimationLibrary.h"
#include "Home.h"
#include "IniFile.h"
#include "Logging.h"
#include "ShellSettings.h"
#include "Translation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfiletypeForm::TfiletypeForm(ProgramStore& store, const QString& homeDir, const AnimationLibrary* animations,
                             SignClassSource signClass, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_homeDir(homeDir)
    , m_factory(homeDir)
    , m_signClass(std::move(signClass))
    , m_kinds(new QComboBox(this))
    , m_animations(new QComboBox(this))
    , m_baseName(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("filetypeForm"));
    setWindowTitle(QStringLiteral("Type d'information"));
    // Not editable: typing is refused. The kind names are translated, the
    // positions stay.
    m_kinds->setObjectName(QStringLiteral("ComboBox1"));
    m_kinds->addItems(NewItemFactory::defaultKindNames());
    m_animations->setObjectName(QStringLiteral("ComboBox2"));
    // The animation names come from the animation library, in its language.
    m_animations->setProperty("crossLiteral", true);
    m_baseName->setObjectName(QStringLiteral("Edit1"));
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_kinds);
    layout->addWidget(m_animations);
    layout->addWidget(m_baseName);
    layout->addWidget(m_ok);

    // Until a sign is chosen: one entry per enabled animation of the configuration.
    const Home home(homeDir);
    // The first names come from the configuration's startup list, translated into the shell
    // language. When a library is given, its listChanged signal replaces them.
    setAnimationNames(AnimationLibrary::names(TranslationFile(home.languageDir(), ShellSettings::language(home)),
                                              AnimationLibrary::startupList(IniFile(home.iniPath()))));
    if (animations) {
        connect(animations, &AnimationLibrary::listChanged, this,
                [this, animations] { setAnimationNames(animations->names()); });
    }
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // accept() is skipped while the dialog is hidden, so a click on the hidden form only makes
        // the item.
        if (onOk() && isVisible())
            accept();
    });
}

void TfiletypeForm::setAnimationNames(const QStringList& names)
{
    m_animations->clear();
    m_animations->addItems(names);
}

bool TfiletypeForm::createItem(ProgramKind program, int kindPosition, int animationPosition)
{
    // Positions are checked against the lists' current counts, and the animation position only
    // counts for the Animation kind. For example, with 4 animation names, position 4 returns false
    // before any control changes.
    if (kindPosition < 0 || kindPosition >= m_kinds->count())
        return false;
    if (kindPosition == NewItemFactory::Animation &&
        (animationPosition < 0 || animationPosition >= m_animations->count()))
        return false;
    m_kinds->setCurrentIndex(kindPosition);
    if (kindPosition == NewItemFactory::Animation)
        m_animations->setCurrentIndex(animationPosition);
    // onOk takes the program from store.editing, so that must be set before the call.
    m_store.editing = program;
    return onOk();
}

bool TfiletypeForm::kindButton(ProgramKind program, int kindPosition, int animationPosition)
{
    if (!createItem(program, kindPosition, animationPosition))
        return false;
    // This relies on the store's current item being the one onOk just made, which is the position
    // itemCreated reports.
    NewItemFactory::applyKindButton(*m_store.table(program).slotForWrite(m_store.currentItem), kindPosition);
    return true;
}

bool TfiletypeForm::chooseAnimation(ProgramKind program, int animationPosition)
{
    // The limit is read from the ini file on each call. When the limit refuses, nothing is created
    // and an existing pending item stays.
    if (!NewItemFactory::animationAllowed(m_store, program, IniFile(Home(m_homeDir).iniPath())))
        return false;
    return createItem(program, NewItemFactory::Animation, animationPosition);
}

bool TfiletypeForm::onOk()
{
    const ProgramKind program = m_store.editing;
    NewItemFactory::Choice choice;
    choice.kindPosition = m_kinds->currentIndex();
    choice.animationPosition = m_animations->currentIndex();
    choice.animationName = m_animations->currentText();
    for (int i = 0; i < m_kinds->count(); ++i)
        choice.kindNames << m_kinds->itemText(i);
    // Without a sign class source, the class is 3.
    choice.signClass = m_signClass ? m_signClass() : 3;
    // An Animation kind with an empty animation list (currentIndex -1) makes no item.
    if (choice.kindPosition == NewItemFactory::Animation && choice.animationPosition < 0)
        return false;

    const std::optional<NewItemFactory::Result> made = m_factory.addPending(m_store, choice);
    if (!made)
        return false;
    // The edit keeps its old text when no base name is given.
    if (const QString base = NewItemFactory::baseName(program, choice.kindPosition, m_store.currentItem);
        !base.isEmpty())
        m_baseName->setText(base);
    // Each successful creation overwrites the error, so an empty value clears an earlier one.
    // Failed calls leave it as it was.
    m_bitmapError = made->bitmapError;
    if (!m_bitmapError.isEmpty())
        qCWarning(lcShell).noquote() << m_bitmapError;
    Q_EMIT itemCreated(program, m_store.currentItem);
    return true;
}
