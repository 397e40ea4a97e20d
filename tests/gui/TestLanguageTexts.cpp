#include "DemoSignHome.h"
#include "DeviceList.h"
#include "EffectNames.h"
#include "IniFile.h"
#include "ProgramListModel.h"
#include "ProgramStore.h"
#include "main/EditorActions.h"
#include "main/ItemPropertyPanel.h"
#include "main/Ttpform.h"
#include "signs/Tfrmdel.h"
#include "support/ShellFixture.h"
#include "widgets/LabeledEdit.h"
#include "widgets/Panel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QStringList kLanguages = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

// Every value of a language file, whatever its section.
QSet<QString> valuesOf(const QString& languageDir, const QString& language)
{
    const IniFile file(QDir(languageDir).filePath(language + QStringLiteral(".ini")));
    QSet<QString> values;
    for (const QString& section : file.sections()) {
        for (const auto& entry : file.entries(section))
            values.insert(entry.second);
    }
    values.remove(QString());
    return values;
}

// One text a user can see, where it stands, and whether it stands in a
// control that shows data (marked "crossLiteral": serial numbers, file
// names, language names, addresses).
struct Seen
{
    QString text;
    QString where;
    bool data = false;
};

// Qt's own parts of a control (the calendar's month names, a header's
// sections) are drawn from the system's locale and the view's model.
bool isQtPart(const QObject* object, const QWidget* top)
{
    for (; object && object != top; object = object->parent()) {
        if (object->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QHeaderView*>(object))
            return true;
    }
    return false;
}

bool showsData(const QObject* object, const QWidget* top)
{
    for (; object && object != top; object = object->parent()) {
        if (object->property("crossLiteral").toBool())
            return true;
    }
    return false;
}

void add(QList<Seen>& seen, const QString& text, const QString& where, bool data)
{
    if (!text.trimmed().isEmpty())
        seen.append({text.trimmed(), where, data});
}

void headers(QList<Seen>& seen, const QAbstractItemView* view, const QString& where, bool data)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(view))
        header = table->horizontalHeader();
    else if (const auto* tree = qobject_cast<const QTreeView*>(view))
        header = tree->header();
    for (int i = 0; i < model->columnCount(); ++i)
        if (!header || !header->isSectionHidden(i))
            add(seen, model->headerData(i, Qt::Horizontal).toString(),
                where + QStringLiteral(" column ") + QString::number(i), data);
}

// The texts of a window and of every control in it: titles, captions,
// hints, list and combo entries, column titles, menus and their entries.
QList<Seen> visibleTexts(QWidget* top, const QString& productLabel)
{
    QList<Seen> seen;
    const QString name = top->objectName();
    QString title = top->windowTitle();
    // The main window's title names its programs first: a file's name is
    // data, a program's name a text; "*" marks unsaved changes.
    if (const qsizetype dash = title.indexOf(QStringLiteral(" - ")); dash >= 0 && top->inherits("Ttpform")) {
        for (QString program : title.left(dash).split(QStringLiteral(", "))) {
            program.remove(QLatin1Char('*'));
            add(seen, program, name + QStringLiteral(" title program"),
                program.endsWith(QLatin1String(".db"), Qt::CaseInsensitive));
        }
        title.remove(0, dash + 3);
    }
    // The main window's title is the product label (the configuration's) before the caption.
    if (title.startsWith(productLabel))
        title.remove(0, productLabel.size());
    add(seen, title, name + QStringLiteral(" title"), false);
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (isQtPart(w, top))
            continue;
        const QString where = name + QLatin1Char('.') + w->objectName() + QLatin1Char('(') +
                              QLatin1String(w->metaObject()->className()) + QLatin1Char(')');
        const bool data = showsData(w, top);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text() != productLabel)
                add(seen, label->text(), where, data);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(seen, button->text(), where, data);
            add(seen, button->toolTip(), where + QStringLiteral(" hint"), data);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            add(seen, box->title(), where, data);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                add(seen, combo->itemText(i), where + QStringLiteral(" entry"), data);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                add(seen, list->item(i)->text(), where + QStringLiteral(" entry"), data);
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int i = 0; i < tree->headerItem()->columnCount(); ++i)
                add(seen, tree->headerItem()->text(i), where + QStringLiteral(" column"), data);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            headers(seen, view, where, data);
        } else if (auto* panel = qobject_cast<Panel*>(w)) {
            add(seen, panel->caption(), where, data);
        } else if (auto* labeled = qobject_cast<LabeledEdit*>(w)) {
            add(seen, labeled->caption(), where, data);
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            add(seen, menu->title(), where, data);
        }
    }
    for (QAction* action : top->findChildren<QAction*>()) {
        if (!action->isSeparator() && !isQtPart(action, top))
            add(seen, action->text(), name + QLatin1Char('.') + action->objectName() + QStringLiteral("(menu entry)"),
                false);
    }
    return seen;
}

bool hasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

class TestLanguageTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsOfTheLanguage_data();
    void everyTextIsOfTheLanguage();
};

void TestLanguageTexts::everyTextIsOfTheLanguage_data()
{
    QTest::addColumn<QString>("startLanguage");
    QTest::addColumn<QString>("language");
    for (const QString& language : kLanguages) {
        QTest::newRow(qPrintable(language + QStringLiteral(" at the start"))) << language << language;
        // A change leaves no text of the language before: every window's texts, the effect names and marks follow.
        const QString before = kLanguages.at((kLanguages.indexOf(language) + 1) % kLanguages.size());
        QTest::newRow(qPrintable(language + QStringLiteral(" after ") + before)) << before << language;
    }
}

// Every text a user can see in any window is a text of the language's file,
// and none is a text that only another language's file holds. Data is not
// checked against the file: texts without a letter (numbers, arrows,
// symbols) and texts in controls that show data (serial numbers, file and
// language names, the distributor's address), unless another language's
// file holds them, whole or within; and Qt's own parts of a control (the
// calendar's month names follow the system's locale).
void TestLanguageTexts::everyTextIsOfTheLanguage()
{
    QFETCH(QString, startLanguage);
    QFETCH(QString, language);

    ShellFixture f;
    f.setLanguage(startLanguage);
    QString error;
    DeviceList devices(f.home.file(QStringLiteral("Regedit")));
    QVERIFY2(devices.add(DemoSignHome::serial(), &error), qPrintable(error));
    QVERIFY2(devices.add(QStringLiteral("XA010-0006"), &error), qPrintable(error));
    ApplicationShell& shell = f.start();
    // An item on the panel: its effect list shows every effect.
    shell.editor().pressKind(EditorActions::Heure);
    shell.editor().commit();
    // The known signs open while the language changes.
    shell.knownSignsWindow()->show();
    if (startLanguage != language)
        shell.chooseLanguage(language);

    const QSet<QString> own = valuesOf(f.home.languageDir(), language);
    QSet<QString> foreign;
    for (const QString& other : kLanguages) {
        if (other != language)
            foreign.unite(valuesOf(f.home.languageDir(), other));
    }
    foreign.subtract(own);

    const auto* label = shell.mainWindow()->findChild<QLabel*>(QStringLiteral("lbl4"));
    const QString productLabel = label ? label->text() : QString();
    QStringList wrong;
    int checked = 0;
    for (QWidget* window : shell.windows()) {
        for (const Seen& seen : visibleTexts(window, productLabel)) {
            if (foreign.contains(seen.text)) {
                wrong << seen.where + QStringLiteral(": \"") + seen.text + QStringLiteral("\" is another language's");
                continue;
            }
            if (seen.data) {
                for (const QString& text : foreign) {
                    if (text.size() >= 6 && seen.text.contains(text))
                        wrong << seen.where + QStringLiteral(": \"") + seen.text + QStringLiteral("\" holds \"") +
                                     text + QStringLiteral("\" of another language");
                }
                continue;
            }
            if (!hasLetter(seen.text))
                continue;
            ++checked;
            if (!own.contains(seen.text))
                wrong << seen.where + QStringLiteral(": \"") + seen.text + QStringLiteral("\" is not in ") + language;
        }
    }
    wrong.removeDuplicates();
    // One line each: a long message would be cut.
    for (const QString& line : wrong)
        qWarning().noquote() << line;
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 texts, listed above").arg(wrong.size())));
    QVERIFY2(checked > 200, qPrintable(QString::number(checked))); // the walk reached the windows

    // The effect list was filled again in the new language, and the marks of the known signs follow.
    const auto* effects = shell.mainWindow()->propertyPanel()->findChild<QListWidget*>(QStringLiteral("lst2"));
    QVERIFY(effects);
    QCOMPARE(effects->count(), EffectNames::kCodeCount);
    const QListWidget* known = shell.knownSignsWindow()->list();
    QCOMPARE(known->count(), 2);

    // An item's caption is written once, in the language of its making.
    const auto kindName = [&f](const QString& of) {
        return IniFile(QDir(f.home.languageDir()).filePath(of + QStringLiteral(".ini")))
            .readString(QStringLiteral("Translations"), QStringLiteral("filetypeForm.ComboBox1Items.4"));
    };
    shell.editor().pressKind(EditorActions::Heure);
    shell.editor().commit();
    const ProgramListModel& items = shell.programs().list(ProgramKind::Normal);
    QCOMPARE(items.committedCount(), 2);
    QVERIFY2(items.caption(0).endsWith(kindName(startLanguage)), qPrintable(items.caption(0)));
    QVERIFY2(items.caption(1).endsWith(kindName(language)), qPrintable(items.caption(1)));
}

QTEST_MAIN(TestLanguageTexts)
#include "TestLanguageTexts.moc"
