// The address of the diagnostic page the brightness window links to.

#include "DiagnosticPage.h"
#include "IniFile.h"

#include <QTemporaryDir>
#include <QTest>

// Checks that DiagnosticPage::url() returns the DiagnosticUrl from the system section only when it
// is an http or https address with a host. In every other case, a missing or empty key included,
// it returns an empty URL.
class TestDiagnosticPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void address_data();
    void address();
};

void TestDiagnosticPage::address_data()
{
    // Every rejected value compares equal to this empty string.
    const QString ours;                  // none: the window shows no link
    QTest::addColumn<QString>("stored"); // "-": no key
    QTest::addColumn<QString>("expected");
    QTest::newRow("no key: none") << "-" << ours;
    QTest::newRow("configured") << "https://sav.example.org/Sav/Diagnostic?tm=1&rp=2&c=3"
                                << "https://sav.example.org/Sav/Diagnostic?tm=1&rp=2&c=3";
    QTest::newRow("plain http") << "http://10.0.0.5/Sav/Diagnostic?tm=a"
                                << "http://10.0.0.5/Sav/Diagnostic?tm=a";
    QTest::newRow("empty") << "" << ours;
    QTest::newRow("no scheme") << "sav.example.org/Sav/Diagnostic" << ours;
    QTest::newRow("a local program is never opened") << "file:///usr/bin/xterm" << ours;
    QTest::newRow("not an address") << "https://" << ours;
}

void TestDiagnosticPage::address()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
    // Caption is written first so that the system section exists even in rows that store no
    // DiagnosticUrl.
    QVERIFY(ini.writeString(QStringLiteral("system"), QStringLiteral("Caption"), QStringLiteral("x")));
    if (stored != QLatin1String("-"))
        QVERIFY(ini.writeString(QStringLiteral("system"), QStringLiteral("DiagnosticUrl"), stored));
    QCOMPARE(DiagnosticPage::url(ini).toString(), expected);
}

QTEST_GUILESS_MAIN(TestDiagnosticPage)
#include "TestDiagnosticPage.moc"
