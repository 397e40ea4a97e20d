#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The contents of an unpacked upgrade package: a firmware file per hardware
// family in "bin", the system options in "Config.ini", the animations in
// "AnimData" and the note "Change.ini" that the PC program itself must be
// replaced. Names inside the package are found whatever their case, as the
// packages are made on Windows.
class UpgradePackage
{
public:
    // The languages whose translation files receive an animation's name, in
    // the order they are written.
    static const QStringList& languages();

    struct Animation
    {
        int number = 0;
        QString dataPath;     // AnimData/N/F/N.txtbin
        QString settingsPath; // AnimData/N/F/Config.ini, empty when it has none
        int staticFrame = 3;
        int mirrorId = 126;
        QStringList names; // one per languages()
        // The players for the PC, moving and still, and their GIF twins
        // when the package carries them (empty when not).
        QString player;
        QString staticPlayer;
        QString gif;
        QString staticGif;
    };

    explicit UpgradePackage(QString folder);

    const QString& folder() const { return m_folder; }
    // The package name: the folder's name.
    QString name() const;

    // The firmware for a sign: the first "*.bin" of "bin" (by name) whose
    // name contains the serial number's first three characters; empty when
    // there is none.
    QString firmwarePath(const QString& serial) const;
    // Every "*.bin" of "bin", by name: the firmware for all families.
    QStringList firmwarePaths() const;
    // "Config.ini" of the package, empty when it has none.
    QString configPath() const;
    bool hasConfig() const { return !configPath().isEmpty(); }
    // "WillUpdate" of "Change.ini".
    bool willUpdate() const;

    // The numbers of the sub-folders of "AnimData" in ascending order; names
    // that are no animation number (1 to 200) are left out.
    QList<int> animationNumbers() const;
    // Animation number for the family of serial; false when the package has
    // no data for that family.
    bool animation(int number, const QString& serial, Animation* animation) const;
    // The folders of animation number, one per family ("AnimData/N/XA0"), by name.
    QStringList animationFolders(int number) const;
    // Animation number as one family's folder holds it; false when the folder holds no data.
    static bool animationIn(const QString& folder, int number, Animation* animation);

    // The entry of dir named name, whatever its case; empty when there is none.
    static QString child(const QString& dir, const QString& name);

private:
    QString m_folder;
};
