/*
 * Builds the editor's main window: a top row with the product label and a language flag, then
 * three areas side by side (buttons and preview, item kinds with the property panel, the two
 * program lists), plus the menu. It starts inert: the file entries, kind buttons and program area
 * stay disabled until attachAnimations and attachProgramFiles hand it the program store, animation
 * library and file dialogs. Model changes, file changes and a send's state all flow back through
 * updateAreaC, refreshRecentFiles and refreshTitle, which recompute enablement and the title. User
 * requests leave the window only as signals.
 */
#include "Ttpform.h"

#include "AnimationLibrary.h"
#include "FlagPictures.h"
#include "ItemPropertyPanel.h"
#include "ProgramFileDialogs.h"
#include "ProgramStore.h"
#include "ProgramTitle.h"
#include "ShellSettings.h"
#include "TLedProgram.h"
#include "Translation.h"
#include "UnsavedPrograms.h"
#include "program/GifPreview.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Every control gets an object name, and the window later finds controls by that name through
// findChild.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QListView* newProgramList(const QString& name, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(name);
    // One selection at a time, no in-place editing, and a fixed width of 190 pixels.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFixedWidth(190);
    return list;
}

} // namespace

Ttpform::Ttpform(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("tpform"));
    setWindowTitle(QString());
    resize(708, 561);

    // The flags are added in the order FlagPictures::all gives them, so a decoration's flagIndex
    // addresses this list; applyLanguageDecoration checks that index against count().
    m_il1 = new ImageList(QStringLiteral("il1"), this);
    for (const QPixmap& flag : FlagPictures::all())
        m_il1->add(flag);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    m_lbl4 = new QLabel(ShellSettings::productLabel(), central);
    m_lbl4->setObjectName(QStringLiteral("lbl4"));
    m_lbl4->setProperty("crossLiteral", true); // the product label comes from vivizudu.ini
    QFont labelFont = m_lbl4->font();
    labelFont.setBold(true);
    labelFont.setPointSize(labelFont.pointSize() + 4);
    m_lbl4->setFont(labelFont);
    m_flagButton = button(QStringLiteral("BitBtn4"), QString(), central);
    m_flagButton->setProperty("crossLiteral", true);
    m_flagButton->setIconSize(QSize(24, 16));
    // A blank flag until the language is known: the row is as high before as after.
    QPixmap blank(m_flagButton->iconSize());
    blank.fill(Qt::transparent);
    m_flagButton->setIcon(QIcon(blank));
    m_flagButton->setFlat(true);
    // The flag shows the language; pressing it offers another.
    connect(m_flagButton, &QPushButton::clicked, this, &Ttpform::languageRequested);
    top->addWidget(m_lbl4, 1);
    top->addWidget(m_flagButton);
    outer->addLayout(top);

    auto* areas = new QHBoxLayout;
    areas->addWidget(buildAreaA());
    // Area B takes the stretch, so extra width goes to it while areas A and C keep their size.
    areas->addWidget(buildAreaB(), 1);
    areas->addWidget(buildAreaC());
    outer->addLayout(areas, 1);
    setCentralWidget(central);
    // The menu is built after the areas, and setProgramNames is called last, because it writes
    // into the labels and lists that buildAreaC creates.
    buildMenu();
    setProgramNames(QStringLiteral("Normal program"), QStringLiteral("On-duty program"));
}

void Ttpform::setNoticeBar(QWidget* bar)
{
    // Inserts the bar into the outer layout just above the row that holds Area_A, whether Area_A
    // sits there directly or inside a nested layout. With the constructor's layout, row 0 is the
    // top row and row 1 is the areas row containing Area_A, so the bar lands at row 1, between
    // them. If Area_A is found nowhere, row reaches count() and the bar goes at the end.
    auto* outer = qobject_cast<QBoxLayout*>(centralWidget()->layout());
    const auto* areaA = findChild<QWidget*>(QStringLiteral("Area_A"));
    int row = 0;
    while (row < outer->count() && outer->itemAt(row)->widget() != areaA &&
           !(outer->itemAt(row)->layout() && outer->itemAt(row)->layout()->indexOf(areaA) >= 0))
        ++row;
    outer->insertWidget(row, bar);
}

QWidget* Ttpform::buildAreaA()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("Area_A"));
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(button(QStringLiteral("btn11"), QStringLiteral("START"), area));
    layout->addWidget(button(QStringLiteral("btn12"), QStringLiteral("Open"), area));
    layout->addWidget(button(QStringLiteral("btn13"), QStringLiteral("Guide"), area));
    auto* faq = button(QStringLiteral("btn14"), QStringLiteral("QUESTIONS / REPONSES"), area);
    connect(faq, &QPushButton::clicked, this, &Ttpform::faqRequested);
    layout->addWidget(faq);
    auto* gif = new QLabel(area);
    gif->setObjectName(QStringLiteral("imgGif"));
    gif->setFixedSize(192, 192);
    gif->setStyleSheet(QStringLiteral("background: black; color: white"));
    gif->setAlignment(Qt::AlignCenter);
    gif->setWordWrap(true);
    // The label is handed to GifPreview, which PlayGif and statics go through.
    m_gifPreview = new GifPreview(gif, this);
    layout->addWidget(gif);
    // The LED view stands where the animation plays; one of the two is shown.
    m_ledImage = new QLabel(area);
    m_ledImage->setObjectName(QStringLiteral("Image11"));
    m_ledImage->setFixedSize(192, 192);
    m_ledImage->hide();
    layout->addWidget(m_ledImage);
    layout->addStretch(1);
    // Both may show at once (a picture beside the cross): the area is always
    // as high as that, so that neither showing makes the window grow under the pointer.
    area->setMinimumHeight(layout->minimumSize().height() + layout->spacing() + m_ledImage->height());
    return area;
}

QWidget* Ttpform::buildAreaB()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("Area_B"));
    auto* layout = new QVBoxLayout(area);
    auto* kinds = new QGridLayout;
    const QStringList kindCaptions = {QStringLiteral("Animation"),   QStringLiteral("Heure"), QStringLiteral("Date"),
                                      QStringLiteral("Temperature"), QStringLiteral("Texte"), QStringLiteral("Text2")};
    for (int i = 0; i < kindCaptions.size(); ++i) {
        // Six buttons named btn1 to btn6 fill a two-column grid by i / 2 and i % 2. For example,
        // "Temperature" at i = 3 goes to row 1, column 1. All of them start disabled.
        auto* kind = button(QStringLiteral("btn%1").arg(i + 1), kindCaptions.at(i), area);
        kind->setEnabled(false);
        kinds->addWidget(kind, i / 2, i % 2);
    }
    layout->addLayout(kinds);

    // The property panel needs the programs; it takes this place once they are attached.
    m_panelLayout = new QVBoxLayout;
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_panelLayout, 1);
    m_ok = button(QStringLiteral("OK"), QStringLiteral("OK"), area);
    // OK starts disabled; applyLanguageDecoration later sets its font size.
    m_ok->setEnabled(false);
    layout->addWidget(m_ok);
    return area;
}

QWidget* Ttpform::buildAreaC()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("Area_C"));
    auto* layout = new QVBoxLayout(area);
    // One entry per program kind holding the object names of its list and buttons. Both program
    // boxes are built by the same loop and differ only in these names.
    struct ProgramBox
    {
        ProgramKind kind;
        QListView** view;
        const char* list;
        const char* del;
        const char* up;
        const char* down;
        const char* delAll;
        const char* send;
        const char* preview;
        const char* gif;
    };
    const ProgramBox boxes[] = {
        {ProgramKind::Normal, &m_normalList, "listview2", "Button3", "BitBtn1", "BitBtn2", "BitBtn3", "button6",
         "button16", "btnSaveGif"},
        {ProgramKind::Special, &m_specialList, "ListView3", "cxButton4", "cxButton3", "cxButton2", "cxButton1",
         "cxButton5", "cxButton6", "cxBtnSaveGif"},
    };
    for (const ProgramBox& box : boxes) {
        // The kind's integer value indexes the per-kind arrays (labels, button lists, preview
        // buttons, GIF actions), so Normal and Special each own one slot.
        const int index = int(box.kind);
        *box.view = newProgramList(QLatin1String(box.list), area);
        // Named by the shared program names, not by a text of this window.
        m_programLabels[index] = new QLabel(area);
        m_programLabels[index]->setObjectName(box.kind == ProgramKind::Normal ? QStringLiteral("lblProgramName")
                                                                              : QStringLiteral("lblProgramCName"));
        m_programLabels[index]->setProperty("crossLiteral", true);
        m_programLabels[index]->setBuddy(*box.view);
        layout->addWidget(m_programLabels[index]);
        layout->addWidget(*box.view, 1);
        QList<QPushButton*>& buttons = m_programButtons[index];
        auto* edit = new QHBoxLayout;
        // The four edit buttons are delete, up, down and delete-all, in that order, and they go
        // first into the kind's button list.
        for (const auto& [name, glyph] :
             {std::pair{box.del, "-"}, std::pair{box.up, "▲"}, std::pair{box.down, "▼"}, std::pair{box.delAll, "X"}}) {
            QPushButton* b = button(QLatin1String(name), QString::fromUtf8(glyph), area);
            b->setFixedWidth(44);
            edit->addWidget(b);
            buttons << b;
        }
        layout->addLayout(edit);
        auto* send = new QHBoxLayout;
        QPushButton* sendButton = button(QLatin1String(box.send), QStringLiteral("ENVOYER"), area);
        // The kind is captured by value, so each send button reports its own program.
        connect(sendButton, &QPushButton::clicked, this,
                [this, kind = box.kind] { Q_EMIT programSendRequested(kind); });
        send->addWidget(sendButton);
        m_previewButtons[index] = button(QLatin1String(box.preview), QStringLiteral("APERCU"), area);
        send->addWidget(m_previewButtons[index]);
        // The preview saved as a GIF: the current item's run or one pass of the program.
        QPushButton* gif = button(QLatin1String(box.gif), QStringLiteral("GIF"), area);
        auto* gifMenu = new QMenu(gif);
        // The second index is false for the current item and true for the whole program.
        m_gifActions[index][false] = gifMenu->addAction(QStringLiteral("Current item as GIF…"));
        m_gifActions[index][false]->setObjectName(QLatin1String(box.gif) + "Item");
        m_gifActions[index][true] = gifMenu->addAction(QStringLiteral("Whole program as GIF…"));
        m_gifActions[index][true]->setObjectName(QLatin1String(box.gif) + "Program");
        gif->setMenu(gifMenu);
        send->addWidget(gif);
        layout->addLayout(send);
        // After this, each kind's list holds seven buttons: the four edit buttons, then send,
        // preview and GIF.
        buttons << sendButton << m_previewButtons[index] << gif;
    }
    // The whole area stays disabled until updateAreaC finds a program with items.
    area->setEnabled(false);
    m_areaC = area;
    return area;
}

void Ttpform::updateAreaC()
{
    // Enabled only when no send is running, a store is attached and at least one program has an
    // item. For example, 0 normal and 2 special items with no send running enable it.
    m_areaC->setEnabled(
        !m_sendRunning && m_programs &&
        (m_programs->itemCount(ProgramKind::Normal) > 0 || m_programs->itemCount(ProgramKind::Special) > 0));
}

void Ttpform::setSendRunning(bool running)
{
    // Stored first, because refreshRecentFiles and updateAreaC below read it.
    m_sendRunning = running;
    // The areas as a whole: each control keeps its own state for the send's end.
    for (const char* name : {"btn11", "btn12", "btn13"}) {
        if (auto* b = findChild<QPushButton*>(QLatin1String(name)))
            b->setEnabled(!running);
    }
    if (auto* areaB = findChild<QWidget*>(QStringLiteral("Area_B")))
        areaB->setEnabled(!running);
    for (const char* name :
         {"BRIGHTNESSCONTROL1", "WORKINGHOURSCONTROL1", "SETTIME1", "PortCom1", "UPGRADE1", "Open1"}) {
        // Controls are looked up by object name, and a name that is not found is skipped.
        if (auto* action = findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(!running);
    }
    // The recent-files menu and area C recompute their enablement from the new state.
    refreshRecentFiles();
    updateAreaC();
}

void Ttpform::buildMenu()
{
    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The editing program's file; the entries call the program files once attached.
    auto* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    for (const auto& [name, caption, keys] :
         {std::tuple{"Open1", "&Open…", QKeySequence::Open}, std::tuple{"Save1", "&Save", QKeySequence::Save},
          std::tuple{"SaveAs1", "Save &as…", QKeySequence::SaveAs}}) {
        QAction* action = file->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        // These entries stay disabled until attachProgramFiles connects and enables them.
        action->setEnabled(false);
        action->setParent(this);
    }
    m_recentMenu = file->addMenu(QStringLiteral("&Recent files"));
    m_recentMenu->setObjectName(QStringLiteral("Recent1"));
    m_recentMenu->setEnabled(false);
    // A file removed meanwhile leaves the list.
    connect(file, &QMenu::aboutToShow, this, &Ttpform::refreshRecentFiles);

    auto* tools = bar->addMenu(QStringLiteral("Outils"));
    tools->setObjectName(QStringLiteral("Outils1"));
    // Each tools action gets an object name, and setSendRunning uses those names to disable some
    // of them during a send.
    auto add = [this, tools](const char* name, const char* caption) {
        QAction* action = tools->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        action->setParent(this);
        return action;
    };
    connect(add("BRIGHTNESSCONTROL1", "BRIGHTNESS CONTROL"), &QAction::triggered, this,
            &Ttpform::brightnessControlRequested);
    connect(add("WORKINGHOURSCONTROL1", "WORKING HOURS CONTROL"), &QAction::triggered, this,
            &Ttpform::workingHoursControlRequested);
    connect(add("SETTIME1", "SET TIME"), &QAction::triggered, this, &Ttpform::clockSendRequested);
    connect(add("PortCom1", "Port Com"), &QAction::triggered, this, &Ttpform::portSettingsRequested);
    // The known signs, to add or remove one (the demonstration sign too).
    connect(add("Signs1", "SIGNS"), &QAction::triggered, this, &Ttpform::knownSignsRequested);
    connect(add("History1", "History"), &QAction::triggered, this, &Ttpform::historyRequested);
    connect(add("FAQ1", "FAQ"), &QAction::triggered, this, &Ttpform::faqRequested);
    connect(add("UPGRADE1", "UPGRADE"), &QAction::triggered, this, &Ttpform::upgradeRequested);
    connect(add("ARDMOOR1", "contant"), &QAction::triggered, this, &Ttpform::contactRequested);
    tools->addSeparator();
    // Exit only asks to close, so the checks in closeEvent still run.
    connect(add("Exit1", "Exit"), &QAction::triggered, this, &QWidget::close);

    // Language sits directly on the menu bar and raises the same request as the flag button.
    QAction* language = bar->addAction(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("Language1"));
    language->setParent(this);
    connect(language, &QAction::triggered, this, &Ttpform::languageRequested);
}

void Ttpform::applyLanguageDecoration(const LanguageDecoration& decoration, const QString& yesNoText)
{
    // An index outside the flag list leaves the current flag unchanged.
    if (decoration.flagIndex >= 0 && decoration.flagIndex < m_il1->count())
        m_flagButton->setIcon(QIcon(m_il1->image(decoration.flagIndex)));
    if (decoration.setYesNo) {
        const YesNoCaptions captions = YesNoCaptions::fromText(yesNoText);
        // The captions are also kept in m_yesNo, so a property panel attached later receives them
        // too.
        m_yesNo = {captions.yes, captions.no};
        if (m_panel)
            m_panel->setYesNoCaptions(m_yesNo.first, m_yesNo.second);
    }
    // The OK font size is applied on every call, whatever the other fields hold.
    QFont font = m_ok->font();
    font.setPointSize(decoration.okFontSize);
    m_ok->setFont(font);
}

void Ttpform::attachAnimations(ProgramStore& store, AnimationLibrary& library)
{
    // The pointers are set before anything else, because updateAreaC and refreshTitle at the end
    // read them.
    m_programs = &store;
    m_animations = &library;
    attachPropertyPanel(store, library.homeDir());
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        QAbstractItemModel* model = store.list(kind).visibleModel();
        programList(kind)->setModel(model);
        // Both the area's enablement and the title depend on whether a program has items. So each
        // row insertion or removal, reset or new filtering triggers both.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &Ttpform::updateAreaC);
        connect(model, &QAbstractItemModel::modelReset, this, &Ttpform::updateAreaC);
        // A committed item joins the visible list through a new filtering.
        connect(model, &QAbstractItemModel::layoutChanged, this, &Ttpform::updateAreaC);
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &Ttpform::refreshTitle);
        connect(model, &QAbstractItemModel::modelReset, this, &Ttpform::refreshTitle);
        connect(model, &QAbstractItemModel::layoutChanged, this, &Ttpform::refreshTitle);
    }
    // The unsaved marks in the title follow the store's modified state.
    connect(&store, &ProgramStore::modifiedChanged, this, &Ttpform::refreshTitle);
    updateAreaC();
    refreshTitle();
}

void Ttpform::attachPropertyPanel(ProgramStore& store, const QString& homeDir)
{
    // A second call keeps the first panel and ignores its own store and home directory.
    if (m_panel)
        return;
    // In a scrolled place of its own: what one kind of item shows never
    // makes the window grow, so nothing moves under the pointer, and the
    // window keeps to a small screen whatever is open.
    auto* place = new QScrollArea(m_panelLayout->parentWidget());
    place->setObjectName(QStringLiteral("sbPanel"));
    place->setFrameShape(QFrame::NoFrame);
    place->setWidgetResizable(true);
    place->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_panel = new ItemPropertyPanel(store, homeDir, place);
    // The captions may have arrived from applyLanguageDecoration before the panel existed.
    m_panel->setYesNoCaptions(m_yesNo.first, m_yesNo.second);
    place->setWidget(m_panel);
    m_panelLayout->addWidget(place);
}

void Ttpform::attachProgramFiles(ProgramFileDialogs& files)
{
    m_programFiles = &files;
    ProgramFileDialogs* f = &files;
    // Each entry is the program files' own step for the editing program.
    const auto editing = [this] { return m_programs ? m_programs->editing : ProgramKind::Normal; };
    connect(findChild<QAction*>(QStringLiteral("Open1")), &QAction::triggered, f, [f, editing] {
        // Open asks mayReplace before opening the editing program's folder; Save As goes straight
        // to its dialog without that check.
        if (f->mayReplace(editing()))
            f->OpenNewDATA(f->folderOfEditing());
    });
    connect(findChild<QAction*>(QStringLiteral("Save1")), &QAction::triggered, f,
            [f, editing] { f->saveProgram(editing()); });
    connect(findChild<QAction*>(QStringLiteral("SaveAs1")), &QAction::triggered, f,
            [f] { f->SaveNewDATA(f->folderOfEditing()); });
    // Save and Save As are enabled at once, and Open only when no send is running, matching
    // setSendRunning.
    for (const char* name : {"Open1", "Save1", "SaveAs1"})
        findChild<QAction*>(QLatin1String(name))->setEnabled(name != QLatin1String("Open1") || !m_sendRunning);
    connect(f, &ProgramFileDialogs::fileChanged, this, &Ttpform::refreshTitle);
    connect(f, &ProgramFileDialogs::fileChanged, this, &Ttpform::refreshRecentFiles);
    refreshRecentFiles();
    refreshTitle();
}

void Ttpform::refreshRecentFiles()
{
    // The menu is rebuilt from scratch on each call, so a file no longer in recentFiles drops out.
    m_recentMenu->clear();
    if (!m_programFiles)
        return;
    ProgramFileDialogs* f = m_programFiles;
    const QStringList files = f->recentFiles();
    for (const QString& path : files) {
        // A file name is no text to translate: the entries carry no object name.
        QAction* entry = m_recentMenu->addAction(QDir::toNativeSeparators(path));
        // The action's data holds the raw path, while its caption shows the path with native
        // separators.
        entry->setData(path);
        connect(entry, &QAction::triggered, f, [this, f, path] {
            // A recent file is opened only after the same mayReplace check as Open.
            if (f->mayReplace(m_programs ? m_programs->editing : ProgramKind::Normal))
                f->openFile(path);
        });
    }
    // Enabled only when there is at least one recent file and no send is running.
    m_recentMenu->setEnabled(!files.isEmpty() && !m_sendRunning);
}

void Ttpform::setProgramNames(const QString& normal, const QString& onDuty)
{
    m_programNames[int(ProgramKind::Normal)] = normal;
    m_programNames[int(ProgramKind::Special)] = onDuty;
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        // Each name becomes the caption of its label and the accessible name of its list; the
        // title is then rebuilt with the new names.
        m_programLabels[int(kind)]->setText(m_programNames[int(kind)]);
        programList(kind)->setAccessibleName(m_programNames[int(kind)]);
    }
    refreshTitle();
}

void Ttpform::refreshTitle()
{
    QList<ProgramTitle::Program> programs;
    // With no store attached, no program counts as unsaved.
    const QList<ProgramKind> unsaved = m_programs ? UnsavedPrograms::of(*m_programs) : QList<ProgramKind>();
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        // Each program contributes its file (empty without attached files), its name, whether it
        // has items and whether it is unsaved. ProgramTitle::text combines these with m_caption.
        programs.append({m_programFiles ? m_programFiles->fileOf(kind) : QString(), m_programNames[int(kind)],
                         m_programs && m_programs->itemCount(kind) > 0, unsaved.contains(kind)});
    }
    // Marks the title change below as the window's own; the rollback clears the flag again when
    // the function returns.
    const QScopedValueRollback<bool> setting(m_settingTitle, true);
    setWindowTitle(ProgramTitle::text(programs, m_caption));
}

void Ttpform::changeEvent(QEvent* event)
{
    // The translation sets the caption: the programs' part goes back in front of it.
    if (event->type() == QEvent::WindowTitleChange && !m_settingTitle) {
        m_caption = windowTitle();
        refreshTitle();
    }
    QMainWindow::changeEvent(event);
}

bool Ttpform::PlayGif(const QString& pvPath, int pvSpeed)
{
    // Forwards to the preview and returns its result.
    return m_gifPreview->PlayGif(pvPath, pvSpeed);
}

void Ttpform::statics(quint8 flag, int checkbbs)
{
    // Nothing is shown before the store and the animation library are attached.
    if (!m_programs || !m_animations)
        return;
    const TheAnimationItem& item = m_programs->table(m_programs->editing).slot(m_programs->currentItem);
    // The flag is mapped to a program kind. Only the animation kind is previewed here, using the
    // current item's inspeed.
    const std::optional<TLedProgram> kind = KindCode::kindOf(flag);
    if (kind == TLedProgram::mbAnimination) {
        m_gifPreview->statics(*m_animations, flag, checkbbs, item.inspeed);
        return;
    }
    // Date, clock and temperature show their size on the property panel's
    // size buttons, which come with the panel.
}

void Ttpform::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // m_shown makes firstShown fire on the first show only, after the base class has handled the
    // event.
    if (!m_shown) {
        m_shown = true;
        Q_EMIT firstShown();
    }
}

void Ttpform::closeWithoutAsking()
{
    // The flag makes closeEvent skip both of its checks.
    m_closeWithoutAsking = true;
    close();
}

void Ttpform::closeEvent(QCloseEvent* event)
{
    // Unsaved work is never lost without the user's word; then a send under way.
    if (!m_closeWithoutAsking &&
        ((m_programFiles && !m_programFiles->mayClose()) || (m_closeCheck && !m_closeCheck()))) {
        // mayClose is asked first, and m_closeCheck only if mayClose allowed the close and
        // m_closeCheck is set. Either refusal ignores the close.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // closed is emitted only when the close actually went through.
    if (event->isAccepted())
        Q_EMIT closed();
}
