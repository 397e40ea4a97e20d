#pragma once

#include <QString>

// The data folder: everything the system reads and writes lies below it.
class Home
{
public:
    explicit Home(QString dir);

    // The home for a run, the same for the editor and crossctl: the explicit
    // folder when given; the user's data folder for an installed program (its
    // shipped data in ../share/crosssign); else the executable's folder when
    // it is writable (a portable installation or a build), else the user's
    // data folder.
    static QString choose(const QString& explicitDir, const QString& executableDir);
    // The user's data folder of the editor ("PharmaCross/crossedit" below
    // the platform's application data folder: %APPDATA% on Windows,
    // ~/.local/share elsewhere).
    static QString userDir();
    // Where an installation keeps the shipped data, relative to its programs.
    static QString installedShareDir(const QString& executableDir);
    // The folder of the shipped data (default vivizudu.ini, languages, animations).
    static QString shareDir(const QString& executableDir);

    const QString& dir() const { return m_dir; }
    QString file(const QString& relative) const;
    QString iniPath() const { return file(QStringLiteral("vivizudu.ini")); }
    QString languageDir() const { return file(QStringLiteral("language")); }

    // Creates the folder and copies every shipped file the home does not have
    // yet; never overwrites what is there. The editor and crossctl both seed
    // the home they open, under a lock of the home, and a file appears whole
    // or not at all: a seed cut short is finished by the next.
    bool seed(const QString& fromDir, QString* error = nullptr) const;
    // The lock the seeding takes.
    QString seedLockPath() const { return file(QStringLiteral(".seed.lock")); }

    // The temporary bitmaps of rendering and preview lie directly in the home;
    // sub-folders hold the user's data and are not touched.
    int removeTemporaryBitmaps() const;

private:
    QString m_dir;
};
