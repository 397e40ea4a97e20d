// The property panel driven through its real controls: what each handler
// stores in the current item and what the panel shows afterwards.

#include "ProgramStore.h"
#include "RenderFamily.h"
#include "TLedProgram.h"
#include "main/ItemPropertyPanel.h"
#include "support/WindowSteps.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// Each test builds its own Fixture, a shown and active property panel over an empty store whose
// home is a fresh temporary folder, so no state passes from one test to the next.
struct Fixture
{
    // Declared before panel so that it is built first; the panel takes dir.path() as its home, and
    // the tests find relative bitmap names such as "Texte.0_0.bmp" under it.
    QTemporaryDir dir;
    ProgramStore store;
    // The panel keeps a reference to store, so store must be declared above it; members are built
    // in declaration order and the panel is destroyed first.
    ItemPropertyPanel panel{store, dir.path(), nullptr};

    // Eighteen entry names and nineteen exit names: the exit list starts with "Non", so an exit's
    // combo index is one above the matching entry index (effect code 18 shows at ComboBox1 16 and
    // at ComboBox2 17).
    Fixture()
    {
        QStringList entries;
        QStringList exits = {QStringLiteral("Non")};
        for (int i = 1; i <= 18; ++i) {
            entries << QStringLiteral("Arrivée%1").arg(i);
            exits << QStringLiteral("Départ%1").arg(i);
        }
        panel.setEffectNames(entries, exits);
        // The panel is shown and made active so that focus, key clicks and isVisible() behave as
        // in the running editor.
        panel.resize(320, 700);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
    }

    // Adds the item to the normal program, pending or committed, and loads it.
    TheAnimationItem& show(TheAnimationItem item, bool pending = false)
    {
        // Taken before createPending, so it is the index the new item receives: with an empty
        // program it is 0.
        const int position = store.itemCount(ProgramKind::Normal);
        store.createPending(ProgramKind::Normal, item, QStringLiteral("item"));
        // A pending item stays uncommitted, which the panel treats as new-item mode for an empty
        // text; committed items load in edit mode.
        if (!pending)
            store.commitPending(ProgramKind::Normal);
        store.editing = ProgramKind::Normal;
        // loadItem reads editing and currentItem from the store, so both are set before it runs.
        store.currentItem = position;
        panel.loadItem();
        // Returns the stored slot itself, not the copy passed in, so the tests read exactly what
        // the panel's handlers write.
        return *store.table(ProgramKind::Normal).slotForWrite(position);
    }

    // Looks a child control up by object name, the names the panel gives its widgets.
    template <typename T> T* find(const char* name) const { return control<T>(&panel, QLatin1String(name)); }

    // Clicks an effect row the way a user does, at the centre of the row's rectangle.
    void clickEffect(int row)
    {
        auto* list = find<QListWidget>("lst2");
        // Scrolling comes first: a row such as 16 of 18 can lie outside the viewport, and its
        // rectangle would then miss the list.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};

// A text item with effect code 3 in and out, speed 3 and pause 5; bitmap is the name stored in
// dirstr, relative or absolute.
TheAnimationItem newText(const QString& bitmap)
{
    TheAnimationItem i;
    i.nameint = KindCode::kText;
    i.inmodeint = i.outmodeint = 3;
    i.inspeed = 3;
    i.stoptime = 5;
    i.showlab = 1;
    i.showlab_1 = 96;
    i.fontsize = 9;
    i.dirstr = bitmap;
    return i;
}

// A clock item; the default effect 2 is shown at row 1 of the clock's eighteen effects.
TheAnimationItem clockItem(quint8 effect = 2)
{
    TheAnimationItem i;
    i.nameint = KindCode::kClock;
    i.inmodeint = i.outmodeint = effect;
    i.inspeed = 3;
    i.stoptime = 5;
    i.showlab = 48;
    i.showlab_1 = 48;
    i.fontsize = 12;
    return i;
}

} // namespace

class TestPropertyPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingRendersEveryFamily();
    void textWiderThanTheSignIsCut();
    void aTextTheSignShowsCutIsSaid_data();
    void aTextTheSignShowsCutIsSaid();
    void effectPosition16StoresCode18();
    void barsStoreTheirMappings();
    void choicesStoreTheirBits();
    void staticLargeDateBecomesMedium();
    void text2LineFields();
    void animationPage();
    void textEffectSwapsSpeedForPause();
};

// Typing into a new text enables the controls, stores the text and renders every bitmap family;
// emptying it returns to new-item mode.
void TestPropertyPanel::typingRendersEveryFamily()
{
    Fixture f;
    // A relative name lies in the home.
    TheAnimationItem& item = f.show(newText(QStringLiteral("Texte.0_0.bmp")), true);
    auto* memo = f.find<QTextEdit>("Memo2");
    auto* cross = f.find<QCheckBox>("CheckBox1");
    auto* effects = f.find<QListWidget>("lst2");
    auto* speed = f.find<QSlider>("inTb");
    QVERIFY(memo->isVisible() && !f.find<QTextEdit>("memo1")->isVisible());
    // A text offers four effects, and code 3 from newText is selected at row 2.
    QCOMPARE(effects->count(), 4);
    QCOMPARE(effects->currentRow(), 2);
    // New-item mode: greyed until the first character.
    QVERIFY(!f.panel.editMode());
    QVERIFY(!cross->isEnabled() && !effects->isEnabled() && !speed->isEnabled());

    QSignalSpy changed(&f.panel, &ItemPropertyPanel::itemChanged);
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("AB"));
    QCOMPARE(item.datastring, QStringLiteral("AB"));
    // At least one itemChanged per typed character, so two or more for "AB".
    QVERIFY(changed.count() >= 2);
    QVERIFY(f.panel.editMode());
    QVERIFY(cross->isEnabled() && effects->isEnabled() && speed->isEnabled());
    for (const RenderFamily& family : RenderFamily::all()) {
        // dirstr is relative here, so the bitmap path is built from the temporary home.
        const QString file = RenderFamily::bitmapPath(f.dir.filePath(item.dirstr), family.code);
        QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    // Bold is stored by the rendering, the inversion bit kept.
    item.fontbold = 16;
    QTest::mouseClick(f.find<QPushButton>("Button4"), Qt::LeftButton);
    // 16 | 1 gives 17: the bold bit is added beside the 16 already set.
    QCOMPARE(int(item.fontbold), 17);
    QVERIFY(memo->font().bold());

    // The fourth size is stored as 160, 17 and drawn at 16.
    f.find<QComboBox>("cbb1")->setFocus();
    // End on the focused size combo selects its last entry, the fourth size.
    QTest::keyClick(f.find<QComboBox>("cbb1"), Qt::Key_End);
    QCOMPARE(int(item.showlab_1), 160);
    QCOMPARE(int(item.fontsize), 17);
    QCOMPARE(memo->font().pointSize(), 16);

    memo->selectAll();
    memo->setFocus();
    // Deleting the whole selection leaves an empty text, which puts the panel back into new-item
    // mode.
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(item.datastring, QString());
    QVERIFY(!f.panel.editMode());
    QVERIFY(!cross->isEnabled() && !effects->isEnabled() && !speed->isEnabled());
}

// A text too wide for the sign is shortened to what fits, and the field's length limit then
// refuses further characters.
void TestPropertyPanel::textWiderThanTheSignIsCut()
{
    Fixture f;
    TheAnimationItem& item = f.show(newText(f.dir.filePath(QStringLiteral("Texte.1_1.bmp"))));
    auto* memo = f.find<QTextEdit>("Memo2");
    // setPlainText puts all 400 characters in at once, which the panel then cuts back.
    memo->setPlainText(QString(400, QLatin1Char('W'))); // as pasted
    const int kept = int(memo->toPlainText().size());
    QVERIFY(kept > 0 && kept < 400);
    QCOMPARE(item.datastring, memo->toPlainText());
    // The field's maximum length fell to what fits: more typing is refused.
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("WW"));
    // The two extra characters were refused, so both the field and the stored text keep the
    // earlier length.
    QCOMPARE(int(memo->toPlainText().size()), kept);
    QCOMPARE(item.datastring.size(), kept);
}

// Only a text wider than the sign with a still or blinking effect (codes 1 and 2) shows the
// warning; scrolling through (3) shows the whole text, and "Apo" fits.
void TestPropertyPanel::aTextTheSignShowsCutIsSaid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("said");
    QTest::newRow("wider, still") << "Apotheek" << 1 << true;
    QTest::newRow("wider, blinking") << "Apotheek" << 2 << true;
    QTest::newRow("wider, scrolling through") << "Apotheek" << 3 << false;
    QTest::newRow("narrow, still") << "Apo" << 1 << false;
}

void TestPropertyPanel::aTextTheSignShowsCutIsSaid()
{
    QFETCH(QString, text);
    QFETCH(int, effect);
    QFETCH(bool, said);
    Fixture f;
    // The label's text is set before the item loads, so the warning has something to show.
    f.panel.setCutWarningText(QStringLiteral("cut"));
    TheAnimationItem bare = newText(f.dir.filePath(QStringLiteral("Texte.1_1.bmp")));
    bare.inmodeint = bare.outmodeint = quint8(effect);
    f.show(bare);
    auto* warning = f.find<QLabel>("lblTextCut");
    auto* memo = f.find<QTextEdit>("Memo2");
    // Recorded before the text changes, to show that showing the warning does not push the memo.
    const QPoint memoAt = memo->mapTo(&f.panel, QPoint());
    memo->setPlainText(text);
    QCOMPARE(warning->isVisible(), said);
    // Said or not, nothing in the panel moves.
    QCOMPARE(memo->mapTo(&f.panel, QPoint()), memoAt);
}

// The clock's effect list skips code 17: row 16 stores code 18, while a code 17 read from a file
// is still shown at row 16.
void TestPropertyPanel::effectPosition16StoresCode18()
{
    Fixture f;
    TheAnimationItem& item = f.show(clockItem());
    auto* effects = f.find<QListWidget>("lst2");
    QCOMPARE(effects->count(), 18);
    QCOMPARE(effects->currentRow(), 1);
    QVERIFY(f.find<QSlider>("inTb")->isEnabled());

    f.clickEffect(16);
    QCOMPARE(int(item.inmodeint), 18);
    QCOMPARE(int(item.outmodeint), 18);
    QCOMPARE(f.find<QComboBox>("ComboBox1")->currentIndex(), 16);
    QCOMPARE(f.find<QComboBox>("ComboBox2")->currentIndex(), 17);

    // A file's code 17 is shown at 16 and kept until the entry is clicked.
    item.inmodeint = item.outmodeint = 17;
    // Reloading shows code 17 at row 16 but does not rewrite it; only a click on the row stores
    // 18.
    f.panel.loadItem();
    QCOMPARE(effects->currentRow(), 16);
    QCOMPARE(int(item.inmodeint), 17);
    f.clickEffect(16);
    QCOMPARE(int(item.inmodeint), 18);
    QCOMPARE(int(item.outmodeint), 18);

    f.clickEffect(0);
    QCOMPARE(int(item.inmodeint), 1);
    // Effect code 1 has no movement, so the speed bar is disabled.
    QVERIFY(!f.find<QSlider>("inTb")->isEnabled());
}

// The speed and pause bars map their positions to stored values; loading a value no position
// stores leaves it unchanged until the bar moves.
void TestPropertyPanel::barsStoreTheirMappings()
{
    Fixture f;
    TheAnimationItem base = clockItem();
    base.inspeed = 4; // no bar position stores 4
    base.stoptime = 8;
    TheAnimationItem& item = f.show(base);
    auto* speed = f.find<QSlider>("inTb");
    auto* pause = f.find<QSlider>("stoptb");
    // Speed 4 is shown at position 2 and pause 8 at position 4, and loading stores neither back.
    QCOMPARE(speed->value(), 2);
    QCOMPARE(pause->value(), 4);
    QCOMPARE(int(item.inspeed), 4);
    QCOMPARE(int(item.stoptime), 8);

    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_End); // the slider's last position
    // The speed bar runs backwards: its last position stores 1 and its first (Home) stores 7.
    QCOMPARE(int(item.inspeed), 1);
    QTest::keyClick(speed, Qt::Key_Home);
    QCOMPARE(int(item.inspeed), 7);
    pause->setFocus();
    QTest::keyClick(pause, Qt::Key_End);
    QCOMPARE(int(item.stoptime), 9);
    // Moving the pause bar stores only the pause; the speed stays at 7.
    QCOMPARE(int(item.inspeed), 7);
}

// Radio groups, checkboxes and size buttons each set their own bits in showlab and fontbold while
// keeping the others.
void TestPropertyPanel::choicesStoreTheirBits()
{
    Fixture f;
    TheAnimationItem base = clockItem();
    base.showlab = 48;
    base.fontbold = 1;
    TheAnimationItem& item = f.show(base);
    auto* cross = f.find<RadioGroup>("rg2");
    auto* inversion = f.find<QCheckBox>("chk2");
    QVERIFY(!f.find<QCheckBox>("CheckBox1")->isChecked());

    cross->button(0)->click();
    // 48 + 1 = 49: the cross choice adds the low bit and also checks CheckBox1.
    QCOMPARE(int(item.showlab), 49);
    QVERIFY(f.find<QCheckBox>("CheckBox1")->isChecked());
    QTest::mouseClick(f.find<QPushButton>("Button7"), Qt::LeftButton);
    // The size button replaces only the size part: 49 becomes 33 (32 + cross bit 1), with
    // showlab_1 32 and font size 9.
    QCOMPARE(int(item.showlab), 33);
    QCOMPARE(int(item.showlab_1), 32);
    QCOMPARE(int(item.fontsize), 9);
    QVERIFY(f.find<QPushButton>("Button7")->styleSheet().contains(QLatin1String("green")));

    inversion->click();
    // Inversion adds 16 to the bold bit: 1 becomes 17; the second radio group's button 1 takes it
    // back to 1.
    QCOMPARE(int(item.fontbold), 17);
    QCOMPARE(f.find<RadioGroup>("cxrdgrp1")->itemIndex(), 0);
    f.find<RadioGroup>("cxrdgrp1")->button(1)->click();
    QCOMPARE(int(item.fontbold), 1);
    QVERIFY(!inversion->isChecked());

    // The large size: no effect choice and no pause, the speed even with effect 1.
    item.inmodeint = item.outmodeint = 1;
    QTest::mouseClick(f.find<QPushButton>("Button9"), Qt::LeftButton);
    // 64 + 1 = 65: the large size keeps the cross bit.
    QCOMPARE(int(item.showlab), 65);
    QVERIFY(!f.find<QListWidget>("lst2")->isEnabled());
    QVERIFY(!f.find<QSlider>("stoptb")->isEnabled());
    QVERIFY(f.find<QSlider>("inTb")->isEnabled());
}

// A still date at the large size becomes medium: checking chk1 stores effect 1, Check_BB 1 and
// sizes 49/48/12.
void TestPropertyPanel::staticLargeDateBecomesMedium()
{
    Fixture f;
    TheAnimationItem base = clockItem();
    base.nameint = KindCode::kDate;
    base.inmodeint = 3;
    base.outmodeint = 0;
    base.showlab = 65;
    base.showlab_1 = 64;
    base.fontsize = 16;
    TheAnimationItem& item = f.show(base, true);
    // A date loads on page 2 and, even though pending, in edit mode.
    QCOMPARE(f.panel.page(), 2);
    QVERIFY(f.panel.editMode()); // a new date too
    QVERIFY(f.find<QSlider>("inTb")->isEnabled());
    QVERIFY(!f.find<QSlider>("stoptb")->isEnabled());

    f.find<QCheckBox>("chk1")->click();
    QCOMPARE(int(item.Check_BB), 1);
    QCOMPARE(int(item.inmodeint), 1);
    QCOMPARE(int(item.showlab), 49);
    QCOMPARE(int(item.showlab_1), 48);
    QCOMPARE(int(item.fontsize), 12);
    QCOMPARE(f.find<RadioGroup>("rg1")->itemIndex(), 0);
    QVERIFY(!f.find<QSlider>("inTb")->isEnabled());
    QVERIFY(f.find<QSlider>("stoptb")->isEnabled());

    // rg1's button 1 clears Check_BB, stores effect 3 again and unchecks chk1.
    f.find<RadioGroup>("rg1")->button(1)->click();
    QCOMPARE(int(item.Check_BB), 0);
    QCOMPARE(int(item.inmodeint), 3);
    QVERIFY(!f.find<QCheckBox>("chk1")->isChecked());
}

// A two-line text is edited in two line fields whose lines are joined with a newline in datastring
// and mirrored in Memo2.
void TestPropertyPanel::text2LineFields()
{
    Fixture f;
    TheAnimationItem base = newText(f.dir.filePath(QStringLiteral("Text2.0_0.bmp")));
    base.nameint = KindCode::kText2;
    base.inmodeint = base.outmodeint = 1;
    base.Font5x7 = 1;
    // A single space loads as an empty first line.
    base.datastring = QStringLiteral(" ");
    TheAnimationItem& item = f.show(base, true);
    auto* line1 = f.find<QLineEdit>("edt5");
    auto* line2 = f.find<QLineEdit>("edt6");
    QVERIFY(line1->text().isEmpty());
    QVERIFY(!f.find<QCheckBox>("CheckBox1")->isEnabled());
    QVERIFY(f.find<QListWidget>("lst2")->isEnabled());
    QCOMPARE(f.find<QListWidget>("lst2")->count(), 2);

    line1->setFocus();
    QTest::sendKeyEvent(QTest::Click, line1, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    QTest::keyClicks(line1, QStringLiteral("-.Ab 1"));
    // "é", "-" and "." are refused; only "Ab 1" reaches the field.
    QCOMPARE(line1->text(), QStringLiteral("Ab 1"));
    QCOMPARE(item.datastring, QStringLiteral("Ab 1"));
    QVERIFY(f.panel.editMode());
    QVERIFY(f.find<QCheckBox>("CheckBox1")->isEnabled());
    QCOMPARE(f.find<RadioGroup>("rg1")->itemIndex(), 0); // shown still, never stored
    QCOMPARE(int(item.Check_BB), 0);

    // The eighth character moves the caret to line 2.
    QTest::keyClicks(line1, QStringLiteral("CDEF"));
    QCOMPARE(line1->text(), QStringLiteral("Ab 1CDEF"));
    QVERIFY(line2->hasFocus());
    QTest::keyClicks(line2, QStringLiteral("xy"));
    // The second line follows a newline: "Ab 1CDEF" + "\n" + "xy".
    QCOMPARE(item.datastring, QStringLiteral("Ab 1CDEF\nxy"));
    QCOMPARE(f.find<QTextEdit>("Memo2")->toPlainText(), QStringLiteral("Ab 1CDEF\nxy"));
    for (const RenderFamily& family : RenderFamily::all())
        QVERIFY(QFile::exists(RenderFamily::bitmapPath(item.dirstr, family.code)));

    // Up at column 2 goes to line 1 at column 2; Down comes back.
    QTest::keyClick(line2, Qt::Key_Up);
    QVERIFY(line1->hasFocus());
    QCOMPARE(line1->cursorPosition(), 2);
    QTest::keyClick(line1, Qt::Key_Down);
    QVERIFY(line2->hasFocus());
    QCOMPARE(line2->cursorPosition(), 2);

    // Emptying line 2 goes back to the end of line 1, except in preview.
    QTest::keyClick(line2, Qt::Key_Backspace);
    QTest::keyClick(line2, Qt::Key_Backspace);
    QVERIFY(line1->hasFocus());
    QCOMPARE(line1->cursorPosition(), 8);
    QCOMPARE(item.datastring, QStringLiteral("Ab 1CDEF\n"));

    f.panel.setPreviewMode(true);
    QTest::keyClick(line1, Qt::Key_Return);
    QVERIFY(line1->hasFocus());
    f.panel.setPreviewMode(false);
    QTest::keyClick(line1, Qt::Key_Return);
    QVERIFY(line2->hasFocus());
    QCOMPARE(line2->cursorPosition(), 0);
}

// ItemsVisable(0, 0) shows the animation list, whose clicks and key moves emit animationChosen
// with the row.
void TestPropertyPanel::animationPage()
{
    Fixture f;
    f.panel.setAnimationNames({QStringLiteral("Classic 1"), QStringLiteral("Classic 2")});
    f.panel.ItemsVisable(0, 0);
    auto* animations = f.find<QListWidget>("lst1");
    QVERIFY(animations->isVisible() && !f.find<QListWidget>("lst2")->isVisible());
    QVERIFY(!f.find<QCheckBox>("chk1")->isEnabled());
    QVERIFY(!f.find<QSlider>("inTb")->isEnabled() && !f.find<QSlider>("stoptb")->isEnabled());

    QSignalSpy chosen(&f.panel, &ItemPropertyPanel::animationChosen);
    QTest::mouseClick(animations->viewport(), Qt::LeftButton, {},
                      animations->visualItemRect(animations->item(1)).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    // Clicked again, the entry is chosen again; the keys choose the entry they move to.
    QTest::mouseClick(animations->viewport(), Qt::LeftButton, {},
                      animations->visualItemRect(animations->item(1)).center());
    QTest::keyClick(animations, Qt::Key_Up);
    // Three emissions: the click, the repeated click on the same row, and Up moving to row 0.
    QCOMPARE(chosen.count(), 3);
    QCOMPARE(chosen.at(1).at(0).toInt(), 1);
    QCOMPARE(chosen.at(2).at(0).toInt(), 0);

    // The main window then makes the pending animation, shown in edit mode.
    TheAnimationItem animation;
    animation.nameint = 2;
    animation.inspeed = 3;
    animation.stoptime = 5;
    TheAnimationItem& item = f.show(animation, true);
    QVERIFY(f.panel.editMode());
    QVERIFY(f.find<QCheckBox>("chk1")->isEnabled() && f.find<QSlider>("inTb")->isEnabled());
    f.find<QCheckBox>("chk1")->click();
    QCOMPARE(int(item.Check_BB), 1);
    QVERIFY(!f.find<QSlider>("inTb")->isEnabled());
    // Check_BB disables speed, and the effect stays 0 as the item was built.
    QCOMPARE(int(item.inmodeint), 0); // an animation has no effect
}

// For a text, a still effect swaps the speed bar for the pause bar, and a scrolling effect brings
// speed back and redraws the XA0 bitmap.
void TestPropertyPanel::textEffectSwapsSpeedForPause()
{
    Fixture f;
    TheAnimationItem text = newText(f.dir.filePath(QStringLiteral("Texte.2_2.bmp")));
    text.datastring = QStringLiteral("AB");
    TheAnimationItem& item = f.show(text);
    auto* speed = f.find<QSlider>("inTb");
    auto* pause = f.find<QSlider>("stoptb");
    QVERIFY(speed->isVisible() && !pause->isVisible());
    f.clickEffect(0);
    // Row 0 stores effect code 1, the still effect, which shows the pause bar.
    QCOMPARE(int(item.inmodeint), 1);
    QVERIFY(!speed->isVisible() && pause->isVisible() && pause->isEnabled());
    const QString drawn = RenderFamily::bitmapPath(item.dirstr, QStringLiteral("XA0"));
    // Nothing has been drawn yet for the "XA0" family while the effect is still.
    QVERIFY(!QFile::exists(drawn));
    f.clickEffect(3);
    // Row 3 stores code 4, one above its row as rows 0 and 2 store 1 and 3.
    QCOMPARE(int(item.outmodeint), 4);
    QVERIFY(speed->isVisible() && speed->isEnabled() && !pause->isVisible());
    QVERIFY(QFile::exists(drawn)); // drawn anew for the scrolling effect
}

QTEST_MAIN(TestPropertyPanel)
#include "TestPropertyPanel.moc"
