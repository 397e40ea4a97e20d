/*
 * Builds the property panel as one column of fourteen sections. Each section is stored in
 * m_sections under the index of its Section bit, and a PanelView computed by ItemProperties shows
 * or hides it. loadItem and ItemsVisable turn the current item, or a blank item of the page's
 * kind, into a view, and applyView pushes that view into the controls. The handlers work the other
 * way: each writes a user's change into the item reached through currentItem, refreshes the view
 * and emits itemChanged, which the constructor connects to the store's itemEdited. m_loading is
 * the shared guard: every update made by code sets it through a scoped rollback, so the controls'
 * own signals do not write back into the item.
 */
#include "ItemPropertyPanel.h"

#include "ItemPreview.h"
#include "ProgramStore.h"
#include "TLedProgram.h"
#include "Text2Renderer.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace ItemProperties;

namespace {

// Number of Section flags: applyView tests bits 1<<0 through 1<<13 against the same fourteen slots
// of m_sections.
constexpr int kSectionCount = 14;
// Point size of the fixed font used for text2 items, in both the text field and the two line
// fields.
constexpr int kText2Points = 14;

// Wraps a layout in a margin-free child widget, so a group of controls can be shown or hidden as
// one section.
QWidget* section(QWidget* parent, QLayout* layout)
{
    auto* w = new QWidget(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

QPushButton* glyphButton(const char* name, const QString& glyph, QWidget* parent)
{
    auto* b = new QPushButton(glyph, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("crossLiteral", true); // a glyph, the same in every language
    b->setFixedWidth(32);
    return b;
}

// Five positions, 1 to 5, stepping by one; onBar turns the position into a stored value through
// barValue.
QSlider* bar(const char* name, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(1, 5);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(1);
    return slider;
}

QLabel* caption(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Position of the set bit of a Section flag. For flag 8 (binary 1000), the loop shifts 8→4→2→1,
// giving index 3; flag 1 gives 0. If several bits are set, the highest one decides.
int sectionIndex(Section s)
{
    int index = 0;
    for (int bits = int(s); bits > 1; bits >>= 1)
        ++index;
    return index;
}

} // namespace

// The order of the add calls is the order of the sections in the column. Every section is hidden
// at the end, until the first view is applied.
ItemPropertyPanel::ItemPropertyPanel(ProgramStore& store, const QString& homeDir, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_homeDir(homeDir)
{
    setObjectName(QStringLiteral("ItemPropertyPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Records a section under its bit's index and appends it to the column; LineFields goes
    // elsewhere and is recorded by hand.
    auto add = [this, layout](Section s, QWidget* w) {
        m_sections[sectionIndex(s)] = w;
        layout->addWidget(w);
    };

    m_lst1 = new QListWidget(this);
    m_lst1->setObjectName(QStringLiteral("lst1"));
    m_lst1->setProperty("crossLiteral", true); // the animation names of the library
    // The current entry is the choice, whether the keys or the mouse moved it;
    // a click on the current entry chooses it again (a new pending item).
    connect(m_lst1, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows set while setAnimationNames refills the list are ignored, and so is row -1 from an
        // emptied list.
        if (m_loading || row < 0)
            return;
        // A row changed by a mouse press is remembered. For example, pressing row 2 while row 0 is
        // current emits 2 here, and the itemClicked that follows sees 2 and stays silent. Clicking
        // the current row changes nothing here, so itemClicked emits it.
        if (m_animationPress)
            m_rowChosenByPress = row;
        Q_EMIT animationChosen(row);
    });
    connect(m_lst1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_lst1->row(item);
        if (row != m_rowChosenByPress)
            Q_EMIT animationChosen(row);
        m_rowChosenByPress = -1;
    });
    // The viewport sees the press before the list moves its current row, so the flag is already
    // set when currentRowChanged arrives.
    m_lst1->viewport()->installEventFilter(this);
    add(AnimationList, m_lst1);

    m_memo1 = new QTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("memo1"));
    m_memo1->setReadOnly(true);
    m_memo1->setFixedHeight(48);
    add(DisplayField, m_memo1);

    auto* sizes = new QHBoxLayout;
    const char* sizeNames[] = {"Button7", "Button8", "Button9"};
    // Three size buttons in 8, 11 and 14 points; the loop index reaches onCharacterSize as
    // CharacterSize(i).
    for (int i = 0; i < 3; ++i) {
        m_sizeButtons[i] = glyphButton(sizeNames[i], QStringLiteral("A"), this);
        QFont font = m_sizeButtons[i]->font();
        font.setPointSize(8 + 3 * i);
        m_sizeButtons[i]->setFont(font);
        connect(m_sizeButtons[i], &QPushButton::clicked, this, [this, i] { onCharacterSize(i); });
        sizes->addWidget(m_sizeButtons[i]);
    }
    sizes->addStretch(1);
    add(SizeButtons, section(this, sizes));

    m_hint = new QLabel(QStringLiteral("Type your text below"), this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setProperty("crossLiteral", true); // a shared message of the translation file
    add(HintLine, m_hint);

    // The line fields of a text2 item lie over the halves of the text field.
    auto* textArea = new QGridLayout;
    // Plain text only: the rendering takes the text as typed, without formatting.
    m_memo2 = new QTextEdit(this);
    m_memo2->setObjectName(QStringLiteral("Memo2"));
    m_memo2->setAcceptRichText(false);
    m_memo2->setMinimumHeight(89);
    connect(m_memo2, &QTextEdit::textChanged, this, &ItemPropertyPanel::onTextChanged);
    textArea->addWidget(m_memo2, 0, 0);
    auto* lines = new QVBoxLayout;
    m_edt5 = new QLineEdit(this);
    m_edt5->setObjectName(QStringLiteral("edt5"));
    m_edt6 = new QLineEdit(this);
    m_edt6->setObjectName(QStringLiteral("edt6"));
    for (QLineEdit* edit : {m_edt5, m_edt6}) {
        edit->setMaxLength(kLineLength);
        edit->setAlignment(Qt::AlignCenter);
        // The filter drops refused characters and moves the caret between the two line fields on
        // Enter and arrow keys.
        edit->installEventFilter(this);
        lines->addWidget(edit);
    }
    connect(m_edt5, &QLineEdit::textChanged, this, [this] { onLineChanged(0); });
    connect(m_edt6, &QLineEdit::textChanged, this, [this] { onLineChanged(1); });
    QWidget* lineFields = section(this, lines);
    // Recorded by hand and not through add: it sits in the grid cell of the text field and not in
    // the column.
    m_sections[sectionIndex(LineFields)] = lineFields;
    textArea->addWidget(lineFields, 0, 0);
    m_cutWarning = new QLabel(this);
    m_cutWarning->setObjectName(QStringLiteral("lblTextCut"));
    m_cutWarning->setProperty("crossLiteral", true); // a shared message of the translation file
    m_cutWarning->setWordWrap(true);
    m_cutWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    // Its room stays when it is hidden: nothing below moves as the text grows.
    QSizePolicy keep = m_cutWarning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_cutWarning->setSizePolicy(keep);
    m_cutWarning->hide();
    // Row 1 of the grid, under the text field and its overlaid line fields.
    textArea->addWidget(m_cutWarning, 1, 0);
    add(TextField, section(this, textArea));

    m_cbb1 = new QComboBox(this);
    m_cbb1->setObjectName(QStringLiteral("cbb1"));
    // The entry index is what onFontSize receives. Index -1 keeps the box blank until a text item
    // loads a fontSizeEntry of 0 or more.
    m_cbb1->addItems({QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大"), QStringLiteral("空心")});
    m_cbb1->setCurrentIndex(-1);
    // activated is emitted only on a user's choice, not on setCurrentIndex, so loading an item
    // does not store a font size.
    connect(m_cbb1, &QComboBox::activated, this, &ItemPropertyPanel::onFontSize);
    add(FontSizeList, m_cbb1);

    auto* styles = new QHBoxLayout;
    m_button4 = glyphButton("Button4", QStringLiteral("B"), this);
    m_button10 = glyphButton("Button10", QStringLiteral("/"), this);
    m_button11 = glyphButton("Button11", QStringLiteral("U"), this);
    for (QPushButton* b : {m_button4, m_button10, m_button11}) {
        b->setCheckable(true);
        // clicked is not emitted by setChecked, so applyView can set the buttons without running
        // onStyleButton.
        connect(b, &QPushButton::clicked, this, &ItemPropertyPanel::onStyleButton);
        styles->addWidget(b);
    }
    styles->addStretch(1);
    add(StyleButtons, section(this, styles));

    // Each YES/NO choice is mirrored by its small check box.
    struct Choice
    {
        Section section;
        RadioGroup** group;
        QCheckBox** check;
        const char* groupName;
        const char* checkName;
        const char* checkCaption;
        void (ItemPropertyPanel::*handler)(bool);
    };
    const QStringList yesNo = {QStringLiteral("YES"), QStringLiteral("NO")};
    // Each row pairs a section with the two member pointers to fill, the widget names and the
    // handler the group runs.
    const Choice choices[] = {
        {StaticChoice, &m_rg1, &m_chk1, "rg1", "chk1", "Static", &ItemPropertyPanel::onStatic},
        {CrossChoice, &m_rg2, &m_checkBox1, "rg2", "CheckBox1", "Option croix", &ItemPropertyPanel::onCross},
        {InversionChoice, &m_cxrdgrp1, &m_chk2, "cxrdgrp1", "chk2", "Inverser", &ItemPropertyPanel::onInversion},
    };
    for (const Choice& choice : choices) {
        auto* row = new QHBoxLayout;
        auto* check = new QCheckBox(QLatin1String(choice.checkCaption), this);
        check->setObjectName(QLatin1String(choice.checkName));
        auto* group = new RadioGroup(QLatin1String(choice.groupName), yesNo, this, Qt::Horizontal);
        *choice.check = check;
        *choice.group = group;
        // The check box drives its group: checked selects index 0 (YES), unchecked selects 1 (NO).
        connect(check, &QCheckBox::clicked, group, [group](bool on) { group->setItemIndex(on ? 0 : 1); });
        connect(group, &RadioGroup::itemIndexChanged, this, [this, check, handler = choice.handler](int index) {
            // Index changes made while a view is applied store nothing.
            if (m_loading)
                return;
            {
                // The guard is restored before the handler runs, so handlers that test m_loading
                // are not blocked by the mirror update.
                const QScopedValueRollback<bool> loading(m_loading, true);
                check->setChecked(index == 0);
            }
            (this->*handler)(index == 0);
        });
        row->addWidget(check);
        row->addWidget(group, 1);
        add(choice.section, section(this, row));
    }

    auto* effects = new QVBoxLayout;
    effects->addWidget(caption("lblEffect", "Effet", this));
    m_lst2 = new QListWidget(this);
    m_lst2->setObjectName(QStringLiteral("lst2"));
    m_lst2->setProperty("crossLiteral", true); // the effect names of the ini file
    // A long name takes two lines rather than losing its end.
    m_lst2->setWordWrap(true);
    m_lst2->setTextElideMode(Qt::ElideNone);
    m_lst2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_lst2, &QListWidget::currentRowChanged, this, &ItemPropertyPanel::onEffect);
    // A click on the entry already chosen still stores its code: code 17 becomes 18.
    connect(m_lst2, &QListWidget::itemClicked, this, [this](QListWidgetItem* clicked) {
        // Clicking the current row emits no currentRowChanged. The item's code is compared with
        // the code of that row, and onEffect stores it only when they differ.
        const TheAnimationItem* item = currentItem();
        const int row = m_lst2->row(clicked);
        if (item && item->inmodeint != effectCodeOf(row))
            onEffect(row);
    });
    effects->addWidget(m_lst2);
    // The entry- and exit-effect lists behind the shown list.
    m_entryList = new QComboBox(this);
    m_entryList->setObjectName(QStringLiteral("ComboBox1"));
    m_exitList = new QComboBox(this);
    m_exitList->setObjectName(QStringLiteral("ComboBox2"));
    // Never shown: they hold the current entry position and exit position for the effect chosen in
    // lst2.
    for (QComboBox* hidden : {m_entryList, m_exitList}) {
        hidden->setProperty("crossLiteral", true);
        hidden->setVisible(false);
    }
    add(EffectList, section(this, effects));

    // Speed (style 0) and pause (style 1): a caption over a bar.
    auto addBar = [this, &add](Section s, int style, QLabel* label, QSlider* slider) {
        connect(slider, &QSlider::valueChanged, this, [this, style](int position) { onBar(style, position); });
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(slider);
        add(s, section(this, column));
    };
    m_speedCaption = caption("lblSpeed", "Vitesse", this);
    m_inTb = bar("inTb", this);
    addBar(SpeedBar, 0, m_speedCaption, m_inTb);
    m_pauseCaption = caption("lblPause", "Pause", this);
    m_stoptb = bar("stoptb", this);
    addBar(PauseBar, 1, m_pauseCaption, m_stoptb);
    layout->addStretch(1);

    // What the panel stores is a change of the program it belongs to.
    connect(this, &ItemPropertyPanel::itemChanged, this,
            [this] { m_store.itemEdited(m_store.editing, m_store.currentItem); });
    // The renderer reports the longest text that fits. renderText resets this value before each
    // rendering and reads it afterwards.
    m_renderer.textRenderer().setLengthLimitHandler([this](int maxLength) { m_reportedLength = maxLength; });
    for (QWidget* w : m_sections)
        w->setVisible(false);
}

void ItemPropertyPanel::setEffectNames(const QStringList& entryNames, const QStringList& exitNames)
{
    const QScopedValueRollback<bool> loading(m_loading, true);
    const int entry = m_entryList->currentIndex();
    m_entryNames = entryNames;
    m_exitNames = exitNames;
    m_entryList->clear();
    m_entryList->addItems(entryNames);
    // The entry position survives when it is still in range. For example, index 5 with a new list
    // of four names becomes -1.
    m_entryList->setCurrentIndex(entry < m_entryList->count() ? entry : -1);
    m_exitList->clear();
    m_exitList->addItems(exitNames);
    // A change of language renames the shown effects in place: the same entries, the same choice.
    fillEffectList(m_lst2->count(), m_lst2->currentRow());
}

void ItemPropertyPanel::setYesNoCaptions(const QString& yes, const QString& no)
{
    for (RadioGroup* group : {m_rg1, m_rg2, m_cxrdgrp1}) {
        group->setItemText(0, yes);
        group->setItemText(1, no);
    }
}

void ItemPropertyPanel::setAnimationNames(const QStringList& names)
{
    // Clearing and refilling change the current row; the guard keeps those changes from emitting
    // animationChosen.
    const QScopedValueRollback<bool> loading(m_loading, true);
    m_lst1->clear();
    m_lst1->addItems(names);
}

void ItemPropertyPanel::setHintText(const QString& text)
{
    m_hint->setText(text);
}

TheAnimationItem* ItemPropertyPanel::currentItem() const
{
    // A current index of -1, or one equal to the row count, gives null; otherwise the result
    // points into the store's table and is written in place.
    if (m_store.currentItem < 0 || m_store.currentItem >= m_store.list(m_store.editing).rowCount())
        return nullptr;
    return m_store.table(m_store.editing).slotForWrite(m_store.currentItem);
}

bool ItemPropertyPanel::currentIsPending() const
{
    const ProgramListModel& list = m_store.list(m_store.editing);
    // The pending row sits right after the committed ones: with three committed rows and a pending
    // one, index 3 is pending.
    return list.hasPending() && m_store.currentItem == list.committedCount();
}

PanelView ItemPropertyPanel::viewOf(const TheAnimationItem& item, bool editMode) const
{
    // The number of entry effect names is the size of the effect list that the view is built for.
    return panelView(item, editMode, int(m_entryNames.size()));
}

void ItemPropertyPanel::ItemsVisable(int page, int flag)
{
    // Pages outside 0 to PageCount-1 are ignored and leave m_page unchanged.
    if (page < 0 || page >= PageCount)
        return;
    m_page = page;
    m_editMode = flag != 0;
    const TheAnimationItem* item = currentItem();
    TheAnimationItem shown;
    // The current item is shown only when it belongs to the requested page. Otherwise a default
    // item with that page's kind code shows the page's defaults. Text fields are left as they are.
    if (item && pageOf(item->nameint) == page)
        shown = *item;
    else
        shown.nameint = KindCode::codeOf(kindOfPage(page));
    applyView(viewOf(shown, m_editMode), false);
}

void ItemPropertyPanel::loadItem()
{
    const TheAnimationItem* item = currentItem();
    // With no current item the page becomes -1, and a default view is applied together with its
    // texts.
    if (!item) {
        m_page = -1;
        applyView(PanelView(), true);
        return;
    }
    // The length limit is found again by the next rendering, since the new item may use another
    // font.
    m_maxLength = -1;
    // The mode comes from the item, whether it is the pending row, and the previous mode.
    m_editMode = editModeOf(*item, currentIsPending(), m_editMode);
    const PanelView view = viewOf(*item, m_editMode);
    m_page = view.page;
    applyView(view, true);
}

void ItemPropertyPanel::showEffects(int count, int selected)
{
    fillEffectList(count, selected);
}

void ItemPropertyPanel::focusText()
{
    m_memo2->setFocus();
}

void ItemPropertyPanel::focusLine1()
{
    m_edt5->setFocus();
}

void ItemPropertyPanel::setPreviewMode(bool on)
{
    m_preview = on;
}

void ItemPropertyPanel::fillEffectList(int count, int selected)
{
    const QScopedValueRollback<bool> loading(m_loading, true);
    // count is clamped at 0; asking for 20 names when 12 exist yields 12.
    const QStringList names = m_entryNames.mid(0, qMax(0, count));
    // The list is rebuilt only when its names differ, so the scroll position and row stay put when
    // a language change or reload gives the same entries.
    bool same = m_lst2->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = m_lst2->item(i)->text() == names.at(i);
    if (!same) {
        m_lst2->clear();
        m_lst2->addItems(names);
    }
    // A selection outside the names, such as -1 or 12 in a list of 12, leaves no current row.
    m_lst2->setCurrentRow(selected >= 0 && selected < names.size() ? selected : -1);
    // With no current row, any highlighted entry is cleared as well.
    if (m_lst2->currentRow() < 0)
        m_lst2->clearSelection();
}

void ItemPropertyPanel::applyView(const PanelView& view, bool texts)
{
    // The whole update runs under the guard, so setValue, setItemIndex and setCurrentRow below do
    // not run the handlers.
    const QScopedValueRollback<bool> loading(m_loading, true);
    for (int i = 0; i < kSectionCount; ++i)
        m_sections[i]->setVisible(view.sections.testFlag(Section(1 << i)));
    updateCutWarning();

    fillEffectList(view.effectCount, view.effectPosition);
    m_lst2->setEnabled(view.effectListEnabled);
    // The hidden entry list follows the effect position when it is in range, otherwise -1.
    m_entryList->setCurrentIndex(view.effectPosition < m_entryList->count() ? view.effectPosition : -1);
    m_entryList->setEnabled(view.entryListEnabled);
    // The exit list is enabled by the same flag as the entry list.
    m_exitList->setEnabled(view.entryListEnabled);

    m_inTb->setValue(view.speedPosition);
    m_inTb->setEnabled(view.speedEnabled);
    m_speedCaption->setEnabled(view.speedCaptionEnabled);
    m_stoptb->setValue(view.pausePosition);
    m_stoptb->setEnabled(view.pauseEnabled);
    m_pauseCaption->setEnabled(view.pauseCaptionEnabled);

    const struct
    {
        RadioGroup* group;
        QCheckBox* check;
        bool on;
        bool enabled;
    } choices[] = {{m_rg1, m_chk1, view.staticOn, view.staticEnabled},
                   {m_rg2, m_checkBox1, view.crossOn, view.crossEnabled},
                   {m_cxrdgrp1, m_chk2, view.inversionOn, true}};
    // The inversion choice is enabled in every view; only static and cross follow the view.
    for (const auto& choice : choices) {
        choice.group->setItemIndex(choice.on ? 0 : 1);
        choice.check->setChecked(choice.on);
        choice.group->setEnabled(choice.enabled);
        choice.check->setEnabled(choice.enabled);
    }
    // The chosen size button is shown green. A sizeButton outside 0 to 2 leaves all three black.
    for (int i = 0; i < 3; ++i)
        m_sizeButtons[i]->setStyleSheet(i == view.sizeButton ? QStringLiteral("color: green")
                                                             : QStringLiteral("color: black"));
    if (!texts)
        return;

    m_memo1->setPlainText(view.displayText);
    QFont displayFont = m_memo1->font();
    displayFont.setPointSize(view.fontPoints);
    m_memo1->setFont(displayFont);
    // Only the text page takes bold, italic and underline from the item; text2 draws unstyled.
    if (view.page == TextPage) {
        m_bold = view.bold;
        m_italic = view.italic;
        m_underline = view.underline;
        m_button4->setChecked(m_bold);
        m_button10->setChecked(m_italic);
        m_button11->setChecked(m_underline);
        // A negative font size entry leaves the combo box as it was.
        if (view.fontSizeEntry >= 0)
            m_cbb1->setCurrentIndex(view.fontSizeEntry);
    }
    if (view.page == TextPage || view.page == Text2Page) {
        setTextFieldFont(view);
        setMemoText(view.text);
        // The line fields' textChanged reaches onLineChanged, which returns under the guard.
        m_edt5->setText(view.line1);
        m_edt6->setText(view.line2);
    }
}

void ItemPropertyPanel::setTextFieldFont(const PanelView& view)
{
    // Text2 uses Fixedsys at 14 points, unstyled and centred, in a read-only field. Text uses
    // Arial at the view's points with the panel's style flags, left aligned.
    const bool text2 = view.page == Text2Page;
    QFont font(text2 ? QStringLiteral("Fixedsys") : QStringLiteral("Arial"));
    font.setPointSize(text2 ? kText2Points : view.fontPoints);
    font.setBold(!text2 && m_bold);
    font.setItalic(!text2 && m_italic);
    font.setUnderline(!text2 && m_underline);
    m_memo2->setFont(font);
    // A text2 item is typed in its line fields only.
    m_memo2->setReadOnly(text2);
    QTextOption option = m_memo2->document()->defaultTextOption();
    option.setAlignment(text2 ? Qt::AlignHCenter : Qt::AlignLeft);
    m_memo2->document()->setDefaultTextOption(option);
    if (text2) {
        // The line fields take the same font, so their characters line up with the halves of the
        // text field beneath.
        m_edt5->setFont(font);
        m_edt6->setFont(font);
    }
}

void ItemPropertyPanel::setMemoText(const QString& text)
{
    const QScopedValueRollback<bool> loading(m_loading, true);
    // Equal text is not set again, so the caret stays where the user left it; new text puts the
    // caret at the end.
    if (m_memo2->toPlainText() == text)
        return;
    m_memo2->setPlainText(text);
    m_memo2->moveCursor(QTextCursor::End);
}

void ItemPropertyPanel::onEffect(int position)
{
    TheAnimationItem* item = currentItem();
    // Rows set by fillEffectList, and position -1 from an emptied list, store nothing.
    if (m_loading || position < 0 || !item)
        return;
    m_editMode = true;
    // setEffect stores the effect code in inmodeint. That code, not the list row, decides what
    // follows.
    setEffect(*item, position);
    const quint8 code = item->inmodeint;
    PanelView view = viewOf(*item, true);
    // Effect code 1 disables the speed bar and its caption; every other code leaves speed as the
    // view has it.
    view.speedEnabled = view.speedCaptionEnabled = code != 1;
    applyView(view, false);
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        m_entryList->setCurrentIndex(position);
        // The exit list is indexed from code 1; code 3 selects exit entry 2, and a code beyond the
        // list gives -1.
        m_exitList->setCurrentIndex(code - 1 < m_exitList->count() ? code - 1 : -1);
    }
    // A scrolling text is drawn anew; the others keep their bitmaps.
    if (item->nameint == KindCode::kText && (code == 3 || code == 4))
        renderText(m_memo2->toPlainText());
    Q_EMIT itemChanged();
}

void ItemPropertyPanel::onBar(int style, int position)
{
    TheAnimationItem* item = currentItem();
    if (m_loading || !item)
        return;
    (style == 0 ? item->inspeed : item->stoptime) = barValue(style, position);
    // A full reload, texts included, because a new speed or pause can change other controls of the
    // view.
    loadItem();
    Q_EMIT itemChanged();
}

void ItemPropertyPanel::onStatic(bool on)
{
    TheAnimationItem* item = currentItem();
    if (!item)
        return;
    // setStatic reports whether it stored. The reload runs either way, so a refused choice snaps
    // back to the stored value.
    const bool stored = setStatic(*item, on);
    // Other kinds keep the box as the rules set it.
    loadItem();
    if (stored)
        Q_EMIT itemChanged();
}

void ItemPropertyPanel::onCross(bool on)
{
    TheAnimationItem* item = currentItem();
    if (!item)
        return;
    // No reload: the cross option changes no other control.
    item->setCrossOption(on);
    Q_EMIT itemChanged();
}

void ItemPropertyPanel::onInversion(bool on)
{
    TheAnimationItem* item = currentItem();
    if (!item)
        return;
    item->setInverted(on);
    loadItem();
    Q_EMIT itemChanged();
}

void ItemPropertyPanel::onCharacterSize(int size)
{
    TheAnimationItem* item = currentItem();
    const std::optional<TLedProgram> kind = item ? KindCode::kindOf(item->nameint) : std::nullopt;
    // Only date, time and temperature items take a character size. A null item gives no kind and
    // returns here before it is dereferenced.
    if (kind != TLedProgram::mbdate && kind != TLedProgram::mbtime && kind != TLedProgram::mbtemp)
        return;
    setCharacterSize(*item, CharacterSize(size));
    loadItem();
    Q_EMIT itemChanged();
}

TheAnimationItem* ItemPropertyPanel::currentTextItem() const
{
    TheAnimationItem* item = currentItem();
    // Null while a view is applied, so restoring the combo box or style buttons stores nothing.
    return !m_loading && item && item->nameint == KindCode::kText ? item : nullptr;
}

void ItemPropertyPanel::restyleText(const TheAnimationItem& item)
{
    // A bare text-page view carries only the points that setTextFieldFont needs.
    PanelView view;
    view.page = TextPage;
    view.fontPoints = drawnFontSize(item.fontsize);
    setTextFieldFont(view);
    // Another font may fit more characters: the rendering finds the new limit.
    m_maxLength = -1;
    renderText(m_memo2->toPlainText());
}

void ItemPropertyPanel::onFontSize(int entry)
{
    // setFontSizeEntry stores the entry; the text field then takes the drawn font size and the
    // bitmaps are drawn again.
    if (TheAnimationItem* item = currentTextItem()) {
        setFontSizeEntry(*item, entry);
        restyleText(*item);
    }
}

void ItemPropertyPanel::onStyleButton()
{
    if (TheAnimationItem* item = currentTextItem()) {
        // The style flags live in the panel; they reach the item only as the TextStyle of the next
        // rendering.
        m_bold = m_button4->isChecked();
        m_italic = m_button10->isChecked();
        m_underline = m_button11->isChecked();
        restyleText(*item);
    }
}

void ItemPropertyPanel::onTextChanged()
{
    // Only the text page takes typing here; a text2 field is read-only and is filled from its line
    // fields.
    if (m_loading || m_page != TextPage)
        return;
    QString text = m_memo2->toPlainText();
    // With a known limit the text is cut: a limit of 10 and a paste of 14 characters keeps 10 and
    // writes them back under the guard.
    if (m_maxLength >= 0 && text.size() > m_maxLength) {
        text.truncate(m_maxLength);
        setMemoText(text);
    }
    renderText(text);
}

void ItemPropertyPanel::onLineChanged(int field)
{
    TheAnimationItem* item = currentItem();
    // Line changes concern only text2 items; other kinds ignore them.
    if (m_loading || !item || item->nameint != KindCode::kText2)
        return;
    QLineEdit* edit = field == 0 ? m_edt5 : m_edt6;
    // Pasted text passes no key filter.
    QString line = edit->text();
    // Characters that acceptsLineCharacter refuses are dropped, along with control codes below 32
    // and 127.
    line.removeIf([](QChar c) { return !acceptsLineCharacter(c) || c.unicode() < 32 || c.unicode() == 127; });
    if (line != edit->text()) {
        // Writing the cleaned line back under the guard keeps this handler from running a second
        // time.
        const QScopedValueRollback<bool> loading(m_loading, true);
        edit->setText(line);
    }
    // withLine puts the line into the text field's text as line `field`; the combined text is what
    // is shown and drawn.
    const QString text = withLine(m_memo2->toPlainText(), field, line);
    setMemoText(text);
    renderText(text);
    if (!m_preview)
        moveCaret(caretMove(m_edt5->text(), m_edt6->text(), field, edit->cursorPosition(), CaretEvent::Changed));
}

void ItemPropertyPanel::setCutWarningText(const QString& text)
{
    m_cutWarning->setText(text);
    // Two lines at the panel's width, whatever the language.
    m_cutWarning->setMinimumHeight(2 * m_cutWarning->fontMetrics().lineSpacing());
}

void ItemPropertyPanel::updateCutWarning()
{
    const TheAnimationItem* item = currentItem();
    // Shown only when there is a current item whose text ItemPreview finds cut for the files under
    // the home folder.
    m_cutWarning->setVisible(item && ItemPreview::textIsCut(*item, PreviewHome(m_homeDir)));
}

void ItemPropertyPanel::renderText(QString text)
{
    TheAnimationItem* item = currentItem();
    // Only text kinds are drawn; other items and a missing item leave everything as it is.
    if (!item || !KindCode::isText(item->nameint))
        return;
    const TextStyle style{m_bold, m_italic, m_underline, int(item->fontsize)};
    auto render = [this, item, &style](const QString& t) {
        // Reset before each rendering, so a value still here afterwards means the renderer
        // reported no limit.
        m_reportedLength = TextRenderer::kNoLengthLimit;
        if (item->dirstr.isEmpty()) {
            // No bitmap file to draw beside: the text is kept all the same.
            item->datastring = item->Font5x7 != 0 ? Text2Renderer::keptText(t) : t;
            return;
        }
        // The rendering works on a copy whose folder is absolute under the home folder. The
        // relative folder is put back before the copy replaces the item, so the stored item keeps
        // its relative path.
        TheAnimationItem drawn = *item;
        drawn.dirstr = QDir(m_homeDir).filePath(item->dirstr);
        QString error;
        const bool ok = m_renderer.render(drawn, t, style, &error);
        drawn.dirstr = item->dirstr;
        *item = drawn;
        // The item is replaced even when rendering fails; the failure is only reported.
        if (!ok)
            Q_EMIT renderFailed(error);
    };
    render(text);
    // Only items with Font5x7 at 0 are cut. For example, a reported limit of 8 and an 11-character
    // text keep 8 characters, update the field and draw again. m_maxLength then cuts later typing
    // in onTextChanged.
    if (m_reportedLength != TextRenderer::kNoLengthLimit && item->Font5x7 == 0) {
        m_maxLength = m_reportedLength;
        if (text.size() > m_maxLength) {
            text.truncate(m_maxLength);
            setMemoText(text);
            render(text);
        }
    }
    // An empty text turns the page to new-item mode, and any text turns it to edit mode; the
    // controls follow without touching the text fields.
    m_editMode = !textIsEmpty(*item);
    applyView(viewOf(*item, m_editMode), false);
    // Emitted whether or not the rendering succeeded.
    Q_EMIT itemChanged();
}

void ItemPropertyPanel::moveCaret(const std::optional<Caret>& caret)
{
    if (!caret)
        return;
    // Field 0 is edt5 and field 1 is edt6.
    QLineEdit* target = caret->field == 0 ? m_edt5 : m_edt6;
    target->setFocus();
    target->setCursorPosition(caret->position);
}

bool ItemPropertyPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Presses and releases on the animation list are only observed; the list still handles them.
    if (watched == m_lst1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_animationPress = true;
            m_rowChosenByPress = -1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_animationPress = false;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Beyond that list, only key presses in the two line fields are filtered.
    if ((watched != m_edt5 && watched != m_edt6) || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const TheAnimationItem* item = currentItem();
    // Focus moves and shortcuts are no typing; what they paste is cleaned when the line changes.
    const bool typing =
        !(key->modifiers() & Qt::ControlModifier) && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
    // For text2 items, a typed key whose text contains a refused character is swallowed before the
    // field sees it.
    if (typing && item && item->nameint == KindCode::kText2) {
        for (const QChar c : key->text()) {
            if (!acceptsLineCharacter(c))
                return true; // dropped silently
        }
    }
    CaretEvent caretEvent;
    // Only Enter, Return and the four arrows can move the caret between fields; other keys go to
    // the line field unchanged.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        caretEvent = CaretEvent::Enter;
        break;
    case Qt::Key_Right:
        caretEvent = CaretEvent::Right;
        break;
    case Qt::Key_Left:
        caretEvent = CaretEvent::Left;
        break;
    case Qt::Key_Down:
        caretEvent = CaretEvent::Down;
        break;
    case Qt::Key_Up:
        caretEvent = CaretEvent::Up;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // In preview the keys keep their usual effect inside one field.
    if (m_preview)
        return QWidget::eventFilter(watched, event);
    auto* edit = static_cast<QLineEdit*>(watched);
    const std::optional<Caret> caret =
        caretMove(m_edt5->text(), m_edt6->text(), edit == m_edt5 ? 0 : 1, edit->cursorPosition(), caretEvent);
    // When caretMove gives no target, the key goes to the line field as usual.
    if (!caret)
        return QWidget::eventFilter(watched, event);
    moveCaret(caret);
    // The key is consumed, so the line field does not also move its own cursor.
    return true;
}
