#pragma once

#include "Home.h"
#include "IniFile.h"
#include "shell/ApplicationShell.h"
#include "support/TestSigns.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A data folder in a temporary directory, seeded with the shipped data, and
// the editor's windows started on it without the splash's wait.
struct ShellFixture
{
    QTemporaryDir dir;
    Home home{dir.path()};
    std::unique_ptr<ApplicationShell> shell;

    explicit ShellFixture(bool seed = true)
    {
        if (seed) {
            QVERIFY(home.seed(QStringLiteral(CROSS_SHARE_DIR)));
            // The shipped configuration leaves the language to the system's: the tests do not.
            setLanguage(QStringLiteral("FRANCAIS"));
        }
    }

    ApplicationShell& start(ShellOptions options = {})
    {
        options.splashMs = 0;
        // The virtual signs a test runs inside itself are the editor's too.
        if (!options.signs)
            options.signs = testSigns();
        shell = std::make_unique<ApplicationShell>(home, options);
        shell->start();
        return *shell;
    }

    IniFile ini() const { return IniFile(home.iniPath()); }
    void setLanguage(const QString& language)
    {
        QVERIFY(ini().writeString(QStringLiteral("Language"), QStringLiteral("Language"), language));
    }
};
