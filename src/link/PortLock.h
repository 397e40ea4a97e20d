#pragma once

#include "PortChoice.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class LinkClock;
class QLockFile;

// Keeps other programs off a serial port while this one talks through it.
// Two programs writing to one transmitter interleave their frames and each
// sign gets half of two sends; so every exchange takes this lock first, and
// a whole send keeps it from its first transaction to its last.
//
// One lock file per port in the user's runtime folder, named after the device
// the path resolves to (a symbolic link and the terminal it points to are one
// port). Beside it, a note names the holder (process id, program, command) so
// that a refusal can say who is sending. The lock of a process that has died
// is taken over. The folder is the user's own; on Windows a named semaphore in
// the global namespace keeps other accounts off the port too (a crossctl the
// task scheduler starts under another account, the editor of a second user).
class PortLock
{
public:
    struct Holder
    {
        qint64 pid = 0;
        QString program;
        QString command; // empty when the holder's note could not be read
        // "process 4711, crossctl --port /tmp/sign send vitrine.db XA010-0006".
        QString describe() const;
    };

    enum class Outcome {
        Taken,
        HeldElsewhere, // another program holds the port
        NoLockFolder,  // the lock file cannot be made: nothing can be checked
    };

    explicit PortLock(const QString& devicePath, const QString& folder = defaultFolder());
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // $XDG_RUNTIME_DIR/pharmacross, else a folder of this user's in the temporary folder.
    static QString defaultFolder();
    // What this process is doing, for the holder's note: the program and its arguments.
    static QString defaultCommand();
    // The port a device path names: on Windows the COM name however it is
    // spelt ("\\.\com12" and "COM12" are one port), elsewhere the target with
    // every symbolic link resolved.
    static QString portOf(const QString& devicePath, PortSystem system = PortChoice::kHostSystem);

    QString devicePath() const { return m_devicePath; }
    QString port() const { return m_port; }
    QString lockFilePath() const;

    // Takes the lock for command; while another program holds it, tries again
    // until waitMs have passed, letting clock process events in between (no
    // clock: a single try). On HeldElsewhere, *error names the holder.
    // The wait ends early, as if it ran out, once *stop is set.
    Outcome acquire(const QString& command, LinkClock* clock, int waitMs, QString* error,
                    const std::atomic_bool* stop = nullptr);
    void release();
    bool isHeld() const;
    // Who holds the port now, as far as the files tell; nothing when it is free.
    std::optional<Holder> holder() const;

    // The name of the semaphore that holds port across accounts on Windows.
    static QString globalName(const QString& port);

private:
    enum class Try { Taken, Held, Broken };
    Try tryOnce();
    // The port's semaphore for every account: true when this lock holds it, or
    // when the system offers none (the lock file still keeps this user's
    // programs apart).
    bool takeGlobal();
    void releaseGlobal();
    QString notePath() const;
    bool writeNote(const QString& command) const;
    QString refusal() const;

    QString m_devicePath;
    QString m_port;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    void* m_global = nullptr; // the semaphore's handle on Windows while this lock holds it
};
