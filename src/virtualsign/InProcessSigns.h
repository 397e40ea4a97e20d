#pragma once

#include <QMutex>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class InProcessSign;

// The signs inside this program, each reached at its own device path: the
// demonstration sign, and in tests on a system without pseudo-terminals the
// virtual signs the tests run. A port looks its path up here each time it
// opens, so signs may come and go while the program runs. Any thread may use it.
class InProcessSigns
{
public:
    // Adding at a path that has a sign puts the new one in its place.
    void add(const QString& devicePath, std::shared_ptr<InProcessSign> sign);
    // Removes the sign at devicePath; given one, only when it is that sign.
    void remove(const QString& devicePath, const std::shared_ptr<InProcessSign>& only = nullptr);
    // The sign at devicePath; null when none is there and the path is a serial port's.
    std::shared_ptr<InProcessSign> find(const QString& devicePath) const;

    // Device names are not case-sensitive on Windows, and a sign's path is no file anywhere.
    static bool sameDevice(const QString& devicePath, const QString& signPath);

private:
    mutable QMutex m_mutex;
    std::vector<std::pair<QString, std::shared_ptr<InProcessSign>>> m_signs;
};
