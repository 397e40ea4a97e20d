#pragma once

#include <QString>
#include <QStringList>

// The signs the pharmacy owns: one INI file per sign in the folder
// "Regedit" of the home, named after its serial number, whose key "using"
// says whether the sign was chosen the last time.
class DeviceList
{
public:
    explicit DeviceList(QString folder);

    const QString& folder() const { return m_folder; }
    // Serial numbers in upper case, in the order the folder lists them.
    QStringList serials() const;
    int count() const { return int(serials().size()); }
    bool contains(const QString& serial) const;

    // An entry that cannot be read is not in use.
    bool isUsing(const QString& serial) const;
    bool setUsing(const QString& serial, bool inUse, QString* error = nullptr);

    // A serial number becomes a file name: anything but a serial number is
    // refused, so nothing outside the folder is ever written or deleted.
    bool add(const QString& serial, QString* error = nullptr);
    // Removing an entry that has already gone changes nothing.
    bool remove(const QString& serial, QString* error = nullptr);

private:
    // The entry of a serial: its existing file in any case, else the upper-case name.
    QString entryPath(const QString& serial) const;
    QStringList entryFiles(const QString& serial) const;

    QString m_folder;
};
