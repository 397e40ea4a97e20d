/*
 * Runs the animation library dialog. A hidden master list holds one row per selection row, and
 * each row is copied into either the Classic or the Specific list; every row carries its master
 * index in a TAnimationObject. showEvent loads the AnimationSelection from the store, fills the
 * lists and selects row 0 while IsInitComplete is false, so the signals fired during filling are
 * ignored. Ticks, slider moves and static changes go to the selection, which decides limits, the
 * random question and row looks. m_updating stops the dialog's own writes from re-entering the
 * handlers. OK replaces the editing program's animation items only when the selection reports a
 * change.
 */
#include "TfrmAnimationFlash.h"

#include "AnimationLibrary.h"
#include "GifPreview.h"
#include "ItemCodes.h"
#include "ProgramStore.h"
#include "RandomQuestion.h"
#include "TAnimationObject.h"
#include "Translation.h"
#include "widgets/MessageBox.h"
#include "widgets/RadioGroup.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Single selection lets one clicked row drive the settings and the preview.
QListWidget* animationList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // The rows are animation names, not texts of this window.
    list->setProperty("crossLiteral", true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QSlider* slider(const QString& name, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    // Five slider positions. SelectList clamps converted codes to at least 1.
    s->setRange(1, 5);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBothSides);
    s->setTickInterval(1);
    return s;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TfrmAnimationFlash::TfrmAnimationFlash(ProgramStore& store, AnimationLibrary& library, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_library(library)
{
    setObjectName(QStringLiteral("frmAnimationFlash"));
    setWindowTitle(QStringLiteral("Animations"));
    setModal(true);

    // The master list is never shown. Its row n matches selection row n, which lets tickChanged
    // mirror a tick with m_master->item(index).
    m_master = animationList(QStringLiteral("lstAnimation"), this);
    m_master->hide();

    auto* lists = new QVBoxLayout;
    auto* classicBox = new QGroupBox(QStringLiteral("Classic"), this);
    classicBox->setObjectName(QStringLiteral("grpClassic"));
    m_classic = animationList(QStringLiteral("lstClassic"), classicBox);
    (new QVBoxLayout(classicBox))->addWidget(m_classic);
    auto* specificBox = new QGroupBox(QStringLiteral("Specific"), this);
    specificBox->setObjectName(QStringLiteral("grpSpecific"));
    m_specific = animationList(QStringLiteral("lstSpecific"), specificBox);
    (new QVBoxLayout(specificBox))->addWidget(m_specific);
    lists->addWidget(classicBox, 1);
    lists->addWidget(specificBox, 1);

    auto* settings = new QVBoxLayout;
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("imgGif"));
    image->setProperty("crossLiteral", true);
    image->setFixedSize(192, 192);
    image->setStyleSheet(QStringLiteral("background: black"));
    m_preview = new GifPreview(image, this);
    settings->addWidget(image, 0, Qt::AlignHCenter);
    m_lblSpeed = label(QStringLiteral("lblSpeed"), QStringLiteral("Speed"), this);
    m_speed = slider(QStringLiteral("tbSpeed"), this);
    m_lblStop = label(QStringLiteral("lblStop"), QStringLiteral("Pause"), this);
    m_stop = slider(QStringLiteral("tbStop"), this);
    m_static =
        new RadioGroup(QStringLiteral("rgStatic"), {QStringLiteral("YES"), QStringLiteral("NO")}, this, Qt::Horizontal);
    m_static->setTitle(QStringLiteral("Static"));
    for (QWidget* w : settingControls())
        settings->addWidget(w);

    m_lblLimit = label(QStringLiteral("lblLimit"), QStringLiteral("You can choose up to 15 animations."), this);
    m_lblLimitReached =
        label(QStringLiteral("lblLimitReached"), QStringLiteral("Limit reached: 15 animations at most."), this);
    m_lblLimit->hide();
    m_lblLimitReached->hide();
    // The visible limit texts are built in SetVCLProperties from the hidden translated templates,
    // using the editing program's actual limit.
    m_limitShown = label(QStringLiteral("lblLimitText"), QString(), this);
    m_limitShown->setProperty("crossLiteral", true);
    m_limitShown->setWordWrap(true);
    m_limitWarning = label(QStringLiteral("lblLimitWarning"), QString(), this);
    m_limitWarning->setProperty("crossLiteral", true);
    m_limitWarning->setWordWrap(true);
    m_limitWarning->setStyleSheet(QStringLiteral("color: red"));
    settings->addWidget(m_limitShown);
    settings->addWidget(m_limitWarning);
    settings->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    settings->addWidget(m_ok);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(settings);
    resize(560, 480);

    // Both currentItemChanged and itemClicked call rowChosen, so clicking the row that is already
    // current still enables the settings.
    for (QListWidget* list : {m_classic, m_specific}) {
        connect(list, &QListWidget::itemChanged, this, &TfrmAnimationFlash::tickChanged);
        connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) { rowChosen(current); });
        connect(list, &QListWidget::itemClicked, this, &TfrmAnimationFlash::rowChosen);
    }
    connect(m_speed, &QSlider::valueChanged, this, &TfrmAnimationFlash::speedChanged);
    connect(m_stop, &QSlider::valueChanged, this, &TfrmAnimationFlash::stopChanged);
    connect(m_static, &RadioGroup::itemIndexChanged, this, &TfrmAnimationFlash::staticChanged);
    connect(m_ok, &QPushButton::clicked, this, &TfrmAnimationFlash::btnOkClick);
}

void TfrmAnimationFlash::showEvent(QShowEvent* event)
{
    // Stays false through filling and the first selection, so those ticks and slider values are
    // not treated as user changes.
    IsInitComplete = false;
    SetVCLProperties();
    SetAnimation();
    // Row 0's values go into the controls, but the controls stay disabled from SetVCLProperties
    // until the user picks a row.
    SelectList(0);
    IsInitComplete = true;
    QDialog::showEvent(event);
}

void TfrmAnimationFlash::SetVCLProperties()
{
    const int limit = m_library.limitOf(m_store.editing);
    m_limitShown->setText(AnimationSelection::limitText(m_lblLimit->text(), limit));
    m_limitWarning->setText(AnimationSelection::limitText(m_lblLimitReached->text(), limit));
    m_limitWarning->hide();
    enableSettings(false);
}

void TfrmAnimationFlash::SetAnimation()
{
    const ProgramKind kind = m_store.editing;
    // The selection starts from the stored random answer. For the Normal program, the possibly
    // changed answer is written back at once.
    m_selection.load(m_library, kind, m_store.table(kind), m_store.itemCount(kind), m_library.limitOf(kind),
                     m_store.randomAnswer);
    if (kind == ProgramKind::Normal)
        m_store.randomAnswer = m_selection.randomAnswer();

    // setCheckState raises itemChanged, and this flag keeps tickChanged out even when SetAnimation
    // is called outside showEvent.
    m_updating = true;
    for (QListWidget* list : {m_master, m_classic, m_specific})
        list->clear();
    // Master rows get no user-checkable flag. Only the visible rows can be ticked.
    for (int index = 0; index < m_selection.rowCount(); ++index) {
        const Qt::CheckState state = m_selection.isTicked(index) ? Qt::Checked : Qt::Unchecked;
        const QVariant object = QVariant::fromValue(TAnimationObject{index});
        auto* row = new QListWidgetItem(m_selection.name(index), m_master);
        row->setData(Qt::UserRole, object);
        row->setCheckState(state);
        auto* shown =
            new QListWidgetItem(m_selection.name(index), m_selection.isRandom(index) ? m_classic : m_specific);
        shown->setFlags(shown->flags() | Qt::ItemIsUserCheckable);
        shown->setData(Qt::UserRole, object);
        shown->setCheckState(state);
    }
    m_updating = false;
    refreshLooks();
}

void TfrmAnimationFlash::SelectList(int index)
{
    // An out-of-range index returns with m_selected and the controls unchanged.
    if (index < 0 || index >= m_selection.rowCount())
        return;
    m_selected = index;
    const TheAnimationItem& slot = m_selection.slot(index);
    const bool still = slot.Check_BB == 1;
    m_updating = true;
    // The stored codes are converted to slider positions. qMax keeps a code that maps below 1 on
    // the slider's minimum.
    m_speed->setValue(qMax(1, ItemCodes::sliderOfSpeedCode(slot.inspeed)));
    m_stop->setValue(qMax(1, ItemCodes::sliderOfPauseCode(slot.stoptime)));
    m_static->setItemIndex(still ? 0 : 1);
    m_updating = false;
    // A still animation (Check_BB 1) disables the speed slider, but only while the settings are
    // enabled. Disabled settings stay disabled.
    if (m_static->isEnabled())
        m_speed->setEnabled(!still);
    // A missing preview keeps the previous picture; the choice still counts.
    m_preview->PlayGif(m_library.gifFileAt(index, still ? AnimationVariant::Static : AnimationVariant::Moving),
                       slot.inspeed);
}

bool TfrmAnimationFlash::CheckAnimationIsRandom(int index) const
{
    return m_selection.isRandom(index);
}

int TfrmAnimationFlash::GetGifSpeed(int pvSpeed)
{
    return AnimationLibrary::gifSpeed(pvSpeed);
}

int TfrmAnimationFlash::indexOf(const QListWidgetItem* item)
{
    // A row without a TAnimationObject, or a null item, gives -1, and every handler ignores -1.
    return item ? item->data(Qt::UserRole).value<TAnimationObject>().Index : -1;
}

QListWidgetItem* TfrmAnimationFlash::visibleItem(int index) const
{
    // A linear search of both visible lists. SetAnimation places each master index in exactly one
    // of them.
    for (QListWidget* list : {m_classic, m_specific}) {
        for (int row = 0; row < list->count(); ++row) {
            if (indexOf(list->item(row)) == index)
                return list->item(row);
        }
    }
    return nullptr;
}

void TfrmAnimationFlash::tickChanged(QListWidgetItem* item)
{
    const int index = indexOf(item);
    if (!IsInitComplete || m_updating || index < 0)
        return;
    const bool ticked = item->checkState() == Qt::Checked;
    // itemChanged also fires for changes that are not ticks. Comparing with the selection's own
    // state filters those out.
    if (ticked == m_selection.isTicked(index))
        return; // not a change of the tick
    const AnimationSelection::TickOutcome outcome = m_selection.setTicked(index, ticked);
    m_updating = true;
    // When the limit refuses the tick, the box is unticked again under m_updating and the warning
    // appears. An accepted tick is copied to the master row.
    if (!outcome.accepted) {
        item->setCheckState(Qt::Unchecked);
        m_limitWarning->show();
    } else {
        m_master->item(index)->setCheckState(item->checkState());
    }
    m_updating = false;
    // The selection may ask whether the sign may play at random. No is the default button, and the
    // answer is stored in the selection.
    if (outcome.askRandom) {
        const RandomQuestion question = RandomQuestion::fromTranslation(
            TranslationFile(QDir(m_library.homeDir()).filePath(QStringLiteral("language")), m_library.language()));
        const bool yes =
            MessageBox::question(this, question.caption, question.text, QMessageBox::No) == QMessageBox::Yes;
        m_selection.answerRandom(yes);
    }
    if (m_selection.kind() == ProgramKind::Normal)
        m_store.randomAnswer = m_selection.randomAnswer();
    // The warning hides after an accepted tick unless the list is still locked.
    if (outcome.accepted && !m_selection.IsLockList())
        m_limitWarning->hide();
    refreshLooks();
}

void TfrmAnimationFlash::rowChosen(QListWidgetItem* item)
{
    const int index = indexOf(item);
    if (!IsInitComplete || index < 0)
        return;
    enableSettings(true);
    SelectList(index);
}

void TfrmAnimationFlash::speedChanged(int position)
{
    if (m_updating || !IsInitComplete)
        return;
    // The position is stored in the selection for m_selected, then SelectList reloads that row.
    // The controls and the preview then show what the selection kept.
    m_selection.setSpeedSlider(m_selected, position);
    SelectList(m_selected);
}

void TfrmAnimationFlash::stopChanged(int position)
{
    if (m_updating || !IsInitComplete)
        return;
    m_selection.setStopSlider(m_selected, position);
    SelectList(m_selected);
}

void TfrmAnimationFlash::staticChanged(int index)
{
    if (m_updating || !IsInitComplete || index < 0)
        return;
    // Radio index 0 is YES, which means static.
    m_selection.setStatic(m_selected, index == 0);
    SelectList(m_selected);
}

void TfrmAnimationFlash::enableSettings(bool enable)
{
    for (QWidget* w : settingControls())
        w->setEnabled(enable);
    // Enabling leaves the speed slider off for a still animation.
    if (enable)
        m_speed->setEnabled(m_selection.slot(m_selected).Check_BB != 1);
}

QList<QWidget*> TfrmAnimationFlash::settingControls() const
{
    return {m_lblSpeed, m_speed, m_lblStop, m_stop, m_static};
}

void TfrmAnimationFlash::refreshLooks()
{
    // setForeground raises itemChanged, so tickChanged must be kept out while colours change.
    m_updating = true;
    for (int index = 0; index < m_selection.rowCount(); ++index) {
        QListWidgetItem* item = visibleItem(index);
        if (!item)
            continue;
        switch (m_selection.look(index)) {
        case AnimationSelection::RowLook::Ticked:
            item->setForeground(QColor(Qt::blue));
            break;
        case AnimationSelection::RowLook::Locked:
            item->setForeground(QColor(Qt::gray));
            break;
        case AnimationSelection::RowLook::Plain:
            // Clearing the role brings back the default text colour.
            item->setData(Qt::ForegroundRole, QVariant());
            break;
        }
    }
    m_updating = false;
}

void TfrmAnimationFlash::btnOkClick()
{
    const ProgramKind kind = m_store.editing;
    // The editing program's pending item is always discarded, even when the animations did not
    // change.
    m_store.discardPending(kind);
    // Unchanged animations stay where the user put them.
    if (m_selection.IsNeedUpdate()) {
        m_store.replaceAnimationItems(kind, m_selection.chosenItems());
        // The current item becomes the last item, or 0 for an empty program. For example, 5 items
        // gives 4 and 0 items gives 0.
        m_store.currentItem = qMax(0, m_store.itemCount(kind) - 1);
    }
    accept();
}
