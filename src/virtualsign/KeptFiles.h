#pragma once

#include "UpgradeAssembler.h"

#include <QList>
#include <QString>

// The firmware and animations signs received whole, kept as
// FOLDER/SERIAL/NAME for a test or a technician to compare with what was
// sent. Without a folder nothing is kept.
class KeptFiles
{
public:
    bool setFolder(const QString& dir, QString* error);
    bool isKeeping() const { return !m_dir.isEmpty(); }
    // Failures are logged: the sign goes on answering.
    void keep(const QList<UpgradeAssembler::Received>& files) const;

private:
    QString m_dir;
};
