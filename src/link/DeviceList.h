#pragma once

#include <QString>
#include <QStringList>

// The signs the pharmacy owns: one INI file per sign in the folder
// "Regedit" of the home, named after its serial number.
class DeviceList
{
public:
    explicit DeviceList(QString folder);

    const QString& folder() const { return m_folder; }
    // Serial numbers in the order the folder lists them.
    QStringList serials() const;
    int count() const { return int(serials().size()); }
    QString entryPath(const QString& serial) const;

private:
    QString m_folder;
};
