// Choosing the signs of a program through the real choice window: once at
// creation, again at sending only when needed.

#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "SignChoice.h"
#include "shell/ApplicationShell.h"
#include "signs/SignChooser.h"
#include "signs/TFRegeditShow.h"
#include "widgets/MessageBox.h"

#include "support/ShellFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

struct Fixture : ShellFixture
{
    explicit Fixture(const QStringList& signs)
    {
        // A typed device: the single-sign path runs no discovery.
        ini().writeString(QStringLiteral("system"), QStringLiteral("commpath"), dir.filePath(QStringLiteral("none")));
        DeviceList devices(home.file(QStringLiteral("Regedit")));
        for (const QString& serial : signs)
            devices.add(serial);
        start();
    }

    TFRegeditShow* window() const
    {
        for (QWidget* w : shell->windows()) {
            if (auto* choice = qobject_cast<TFRegeditShow*>(w))
                return choice;
        }
        return nullptr;
    }

    // What the user does once the modal window is up; counts the showings.
    int showings = 0;
    void whenShown(const std::function<void(TFRegeditShow*)>& act)
    {
        QTimer::singleShot(0, [this, act] {
            TFRegeditShow* w = window();
            if (w && w->isVisible()) {
                ++showings;
                act(w);
            }
        });
    }
};

void pressOk(TFRegeditShow* w)
{
    QTest::mouseClick(w->okButton(), Qt::LeftButton);
}

} // namespace

class TestSignChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageBox::setUnattended(true); }
    void noSignNothingToCreate();
    void singleSignTakenWithoutAsking();
    void severalSignsAskOnceThenSendWithoutAsking();
    void cancellingStopsTheSend();
    void sendFromTheHistoryAsksAgain();
};

void TestSignChoice::noSignNothingToCreate()
{
    Fixture f({});
    QVERIFY(!f.shell->signChooser().chooseAtCreation());
    QVERIFY(!f.shell->signChooser().chooseAtSending(ProgramKind::Normal));
}

void TestSignChoice::singleSignTakenWithoutAsking()
{
    Fixture f({"XD010-0001"});
    QVERIFY(f.shell->signChooser().chooseAtCreation());
    SignChoice& choice = f.shell->signChoice();
    QCOMPARE(choice.targetList, QStringList({"XD010-0001"}));
    QCOMPARE(choice.currentClass, 0);
    QVERIFY(choice.xdTarget);
    QVERIFY(f.shell->signChooser().chooseAtSending(ProgramKind::Normal));
    QCOMPARE(f.showings, 0);
}

void TestSignChoice::severalSignsAskOnceThenSendWithoutAsking()
{
    Fixture f({"XA010-0006", "XA010-0009", "XB010-0001"});
    f.whenShown([](TFRegeditShow* w) {
        // Tick the second XA sign too; the XB sign stays out.
        w->checkList()->item(1)->setCheckState(Qt::Checked);
        pressOk(w);
    });
    QVERIFY(f.shell->signChooser().chooseAtCreation());
    QCOMPARE(f.showings, 1);
    SignChoice& choice = f.shell->signChoice();
    QCOMPARE(choice.targetList, QStringList({"XA010-0006", "XA010-0009"}));
    QVERIFY(choice.syncPossible);
    QVERIFY(f.shell->devices().isUsing(QStringLiteral("XA010-0009")));

    // Chosen once: the send goes to the same signs without asking.
    QVERIFY(f.shell->signChooser().chooseAtSending(ProgramKind::Normal));
    QCOMPARE(f.showings, 1);
    QCOMPARE(choice.targetList, QStringList({"XA010-0006", "XA010-0009"}));
}

void TestSignChoice::cancellingStopsTheSend()
{
    Fixture f({"XA010-0006", "XA010-0009"});
    f.whenShown([](TFRegeditShow* w) { QTest::keyClick(w, Qt::Key_Escape); });
    QVERIFY(!f.shell->signChooser().chooseAtSending(ProgramKind::Normal));
    QVERIFY(f.shell->signChoice().cancelMark);
}

void TestSignChoice::sendFromTheHistoryAsksAgain()
{
    Fixture f({"XA010-0006"});
    f.whenShown([](TFRegeditShow* w) {
        QCOMPARE(w->checkList()->count(), 2);
        pressOk(w);
    });
    QVERIFY(f.shell->signChooser().chooseAtSending(ProgramKind::Normal, {"XA010-0007", "XA010-0008"}));
    QCOMPARE(f.showings, 1);
    // The tick rule takes every sign of the class of the first one.
    QCOMPARE(f.shell->signChoice().targetList, QStringList({"XA010-0007", "XA010-0008"}));
}

QTEST_MAIN(TestSignChoice)
#include "TestSignChoice.moc"
