// A first start without a sign, through the real windows: the notice line
// above Area_A, adding a sign, and the demonstration sign taking a send.

#include "DeviceList.h"
#include "SignLink.h"
#include "Translation.h"
#include "link/Tsetform.h"
#include "main/FirstStartBar.h"
#include "main/SendWizard.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"
#include "shell/DemoSign.h"
#include "signs/Tfrmdel.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageBox.h"

#include "support/ShellFixture.h"
#include "support/TestFiles.h"
#include "support/WindowSteps.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSign = QStringLiteral("XA010-0006");

struct Fixture : ShellFixture
{
    Fixture()
    {
        QVERIFY(ini().writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("FRANCAIS")));
        restart();
    }

    // The editor (again) over the same home.
    void restart()
    {
        shell.reset();
        start();
    }

    bool shownInBar(const char* name) const
    {
        return bar()->findChild<QLabel*>(QLatin1String(name))->isVisibleTo(shell->mainWindow());
    }

    FirstStartBar* bar() const { return shell->firstStartBar(); }
    bool barShown() const { return bar()->isVisibleTo(shell->mainWindow()); }
    Tfrmdel* known() const { return shell->knownSignsWindow(); }

    void click(QWidget* link) const { QTest::mouseClick(link, Qt::LeftButton); }
    // Selects the entry of a serial in the known-signs window and deletes it.
    void removeInKnownSigns(const QString& serial) const
    {
        known()->show();
        QListWidget* list = known()->list();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->data(Qt::UserRole).toString() == serial);
        QTest::mouseClick(known()->deleteButton(), Qt::LeftButton);
    }

    QStringList commandsTo(const QString& serial) const
    {
        QStringList commands;
        QFile log(shell->demoSign().logPath());
        if (!log.open(QIODevice::ReadOnly))
            return commands;
        while (!log.atEnd()) {
            const QJsonObject record = QJsonDocument::fromJson(log.readLine()).object();
            if (record.value(QStringLiteral("serial")).toString() == serial)
                commands << record.value(QStringLiteral("command")).toString();
        }
        return commands;
    }
};

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageBox::setUnattended(true); }

    void noticeFollowsTheKnownSigns();
    void demonstrationSignTakesASend();
    void aSignLeftFromAnEarlierRunIsOffered();
    void aDemonstrationThatCannotStartSaysSo();
};

void TestFirstStart::noticeFollowsTheKnownSigns()
{
    Fixture f;
    Ttpform* main = f.shell->mainWindow();
    QVERIFY(f.barShown());
    // Above the areas, and in the user's language.
    main->centralWidget()->layout()->activate();
    QVERIFY(f.bar()->geometry().bottom() < main->findChild<QWidget*>(QStringLiteral("Area_A"))->geometry().top());
    const TranslationFile french(f.home.languageDir(), QStringLiteral("FRANCAIS"));
    auto* noSign = f.bar()->findChild<QLabel*>(QStringLiteral("lblNoSign"));
    QCOMPARE(noSign->text(), french.translation(QStringLiteral("tpform.lblNoSign.Caption"), QString()));
    QVERIFY(noSign->isVisibleTo(main));
    QVERIFY(f.bar()->tryDemoLink()->isVisibleTo(main));

    // "add a sign": the known-signs window with its serial field.
    f.click(f.bar()->addSignLink());
    QVERIFY(f.known()->isVisible());
    QTest::keyClicks(f.known()->serialField(), kSign);
    QTest::mouseClick(f.known()->addButton(), Qt::LeftButton);
    QCOMPARE(f.shell->devices().serials(), QStringList{kSign});
    QVERIFY(!f.barShown());

    // The last sign removed: the line comes back.
    f.removeInKnownSigns(kSign);
    QVERIFY(f.shell->devices().serials().isEmpty());
    QVERIFY(f.barShown());

    // A sign added by another program shows when the window comes back.
    QVERIFY(f.shell->devices().add(kSign));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(main, &activate);
    QVERIFY(!f.barShown());
}

void TestFirstStart::demonstrationSignTakesASend()
{
    Fixture f;
    DemoSign& demo = f.shell->demoSign();
    const QByteArray iniBefore = readFile(f.home.iniPath());

    f.click(f.bar()->tryDemoLink());
    QVERIFY2(demo.isRunning(), qPrintable(MessageBox::lastText()));
    QVERIFY(!f.barShown());
    QCOMPARE(f.shell->devices().serials(), QStringList{DemoSignHome::serial()});
    QCOMPARE(f.shell->link().portChoice().devicePath, DemoSignHome::devicePath());
    f.known()->show();
    QCOMPARE(f.known()->list()->item(0)->text(), f.known()->itemText(DemoSignHome::serial()));
    QVERIFY(f.known()->list()->item(0)->text().endsWith(f.shell->sharedTexts().text(QStringLiteral("DemoMark"))));
    f.known()->hide();
    // The port settings window shows where the sign is.
    f.shell->portSettingsWindow()->show();
    QCOMPARE(f.shell->portSettingsWindow()->findChild<QLineEdit*>(QStringLiteral("edtDevice"))->text(),
             DemoSignHome::devicePath());
    f.shell->portSettingsWindow()->hide();

    // "SET TIME" reaches it.
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.shell->mainWindow()->findChild<QAction*>(QStringLiteral("SETTIME1"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3 * SignLink::kAnswerByteWait);
    QVERIFY(f.shell->sendWizard().lastReport().ok());
    QTRY_COMPARE(f.commandsTo(DemoSignHome::serial()), QStringList{"DA"});

    // Removed in the known-signs window: the user's port comes back, and so does the line.
    f.removeInKnownSigns(DemoSignHome::serial());
    QVERIFY(!demo.isRunning());
    QVERIFY(f.shell->devices().serials().isEmpty());
    QCOMPARE(readFile(f.home.iniPath()), iniBefore);
    QVERIFY(f.shell->link().portChoice().devicePath.isEmpty());
    QVERIFY(f.barShown());

    // Started again, it ends with the editor.
    f.click(f.bar()->tryDemoLink());
    QVERIFY(demo.isRunning());
    f.shell->mainWindow()->close();
    QVERIFY(!demo.isRunning());
}

void TestFirstStart::aSignLeftFromAnEarlierRunIsOffered()
{
    Fixture f;
    const QByteArray iniBefore = readFile(f.home.iniPath());
    f.click(f.bar()->tryDemoLink());
    QVERIFY2(f.shell->demoSign().isRunning(), qPrintable(MessageBox::lastText()));

    // The next run never starts it by itself, and offers to.
    f.restart();
    QVERIFY(!f.shell->demoSign().isRunning());
    QVERIFY(f.barShown());
    QVERIFY(f.shownInBar("lblDemoStopped"));
    QVERIFY(!f.shownInBar("lblNoSign"));
    f.click(f.bar()->restartDemoLink());
    QVERIFY(f.shell->demoSign().isRunning());
    QCOMPARE(f.shell->link().portChoice().devicePath, DemoSignHome::devicePath());
    QVERIFY(!f.barShown());

    // Or to remove it: the user's settings as they were.
    f.restart();
    f.click(f.bar()->removeDemoLink());
    QVERIFY(f.shell->devices().serials().isEmpty());
    QCOMPARE(readFile(f.home.iniPath()), iniBefore);
    QVERIFY(f.shownInBar("lblNoSign"));
}

void TestFirstStart::aDemonstrationThatCannotStartSaysSo()
{
    Fixture f;
    QVERIFY(QFile::setPermissions(f.home.iniPath(), QFileDevice::ReadOwner));
    const QByteArray iniBefore = readFile(f.home.iniPath());
    f.click(f.bar()->tryDemoLink());
    // In the user's language, with what failed.
    const QString text = MessageBox::lastText();
    const QString notStarted = f.shell->sharedTexts().text(QStringLiteral("DemoNotStarted"));
    QVERIFY(notStarted.contains(QStringLiteral("croix de démonstration")));
    QVERIFY2(text.startsWith(notStarted.section(QStringLiteral("%1"), 0, 0)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("read-only")), qPrintable(text));
    QVERIFY(!f.shell->demoSign().isRunning());
    QVERIFY(f.shownInBar("lblNoSign"));
    QVERIFY(f.shell->devices().serials().isEmpty());
    QCOMPARE(readFile(f.home.iniPath()), iniBefore);
}

QTEST_MAIN(TestFirstStart)
#include "TestFirstStart.moc"
