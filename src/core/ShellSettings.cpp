/*
 * Reads and writes the application shell's keys in the home's INI file. The main window's start
 * reads the port number and device path, registers the home's font and writes the font flag. The
 * language is read as stored, or settled on a first start: inside a single update of the file it
 * is chosen from the system locale and written, so later readers find the same value. The caption
 * falls back to the product label when the key is missing.
 */
#include "ShellSettings.h"

#include "Home.h"
#include "IniFile.h"
#include "Logging.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace ShellSettings {

namespace {
const QString kSystem = QStringLiteral("system");
}

QString productLabel()
{
    return QStringLiteral("PharmaCross Editor " CROSS_VERSION);
}

StartState startMainWindow(const Home& home, QString* error)
{
    IniFile ini(home.iniPath());
    StartState state;
    // A missing key gives port 1, matching the default of StartState.
    state.portNumber = ini.readInt(kSystem, QStringLiteral("commport"), 1);
    state.devicePath = ini.readString(kSystem, QStringLiteral("commpath"));
    const QString fontFile = home.file(QStringLiteral("aa.ttf"));
    // A missing font file leaves fontRegistered false; addApplicationFont returns -1 when it
    // cannot load the file, which also leaves it false.
    if (QFileInfo::exists(fontFile))
        state.fontRegistered = QFontDatabase::addApplicationFont(fontFile) >= 0;
    // A failed write is only logged; the state read so far is still returned.
    if (!ini.writeInt(kSystem, QStringLiteral("font"), 1, error))
        qCWarning(lcConfig) << "font flag not written:" << (error ? *error : QString());
    return state;
}

QString language(const Home& home)
{
    const QString language = IniFile(home.iniPath()).readString(QStringLiteral("Language"), QStringLiteral("Language"));
    // An empty stored value counts as none, so the locale decides, e.g. a Dutch system gives
    // "NEDERLANDS".
    return language.isEmpty() ? languageOfLocale(QLocale::system()) : language;
}

QString settleLanguage(const Home& home)
{
    const QString key = QStringLiteral("Language");
    QString settled;
    // update hands this the key's current value and writes only the changes it returns; a stored
    // non-empty language yields no changes, e.g. "ITALIANO" stays, while a missing or empty one on
    // an English system writes "ENGLISH".
    auto keepOrWrite = [&](const IniFile::KeyValues& current) {
        IniFile::KeyValues changes;
        const std::optional<QString> stored = current.value(key);
        settled = stored && !stored->isEmpty() ? *stored : languageOfLocale(QLocale::system());
        if (!stored || stored->isEmpty())
            changes.insert(key, settled);
        return changes;
    };
    QString error;
    if (!IniFile(home.iniPath()).update(key, {key}, keepOrWrite, &error)) {
        qCWarning(lcConfig).noquote() << "the language was not written:" << error;
        // When the update failed, settled may never have been set, so the file is read again,
        // falling back to the locale.
        return language(home);
    }
    return settled;
}

QString languageOfLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::English:
        return QStringLiteral("ENGLISH");
    case QLocale::Dutch:
        return QStringLiteral("NEDERLANDS");
    case QLocale::Italian:
        return QStringLiteral("ITALIANO");
    default:
        // The pharmacies the editor was made for speak French first.
        return QStringLiteral("FRANCAIS");
    }
}

QString caption(const Home& home)
{
    return IniFile(home.iniPath()).readString(kSystem, QStringLiteral("Caption"), productLabel());
}

} // namespace ShellSettings
