#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// An INI file with the semantics of the Windows profile functions that the
// existing installations were written with: sections and keys match without
// regard to case, values are plain text without quoting, a missing file or key
// gives the caller's default. Reads share one parse of the file per version
// on disk; every write rewrites it atomically under a lock beside it
// ("<file>.lock"), keeping every other line, comment and the order. Only a
// regular file of at most a few megabytes is read: another reads as empty.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal; a value that is not a number gives the default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer: any number other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool contains(const QString& section, const QString& key) const;
    // False, with a message naming the file, when the file is there but is not
    // read (a folder, a device or pipe, too large, not readable): its keys then
    // read as their defaults. A missing file is no error.
    bool checkReadable(QString* error = nullptr) const;
    // Why a file that is there is not read ("Cannot read FILE: too large");
    // empty when it is read or missing.
    QString refusal() const;
    // Section names in file order (as written in the file).
    QStringList sections() const;
    // The entries of a section in file order, keys as written in the file.
    QList<QPair<QString, QString>> entries(const QString& section) const;

    // Writes create the file, the section or the key as needed. On failure
    // they return false and, when error is given, a message naming the file.
    bool writeString(const QString& section, const QString& key, const QString& value, QString* error = nullptr);
    // Several keys of one section in one rewrite of the file.
    bool writeStrings(const QString& section, const QList<QPair<QString, QString>>& entries, QString* error = nullptr);
    bool writeInt(const QString& section, const QString& key, int value, QString* error = nullptr);
    bool writeBool(const QString& section, const QString& key, bool value, QString* error = nullptr);
    bool removeKey(const QString& section, const QString& key, QString* error = nullptr);

    // Keys of one section, each with its value or none when absent.
    using KeyValues = QMap<QString, std::optional<QString>>;
    // A read-modify-write of some keys under one lock, so that nothing
    // another program writes between the read and the write is lost. edit
    // gets the current values of keys and returns the changes: a value is
    // written, none removes the key; no change writes nothing.
    bool update(const QString& section, const QStringList& keys, const std::function<KeyValues(const KeyValues&)>& edit,
                QString* error = nullptr);

    // Whether a write could replace the file: a writable regular file, or a
    // missing one in a writable folder. Never changes the file: a file the user
    // marked read-only stays so. When not, error names the file and the reason.
    static bool isWritable(const QString& path, QString* error = nullptr);

    // The lock file that writers of path take, and how long a write waits for
    // another program's write before it fails (5 s unless changed).
    static QString lockPath(const QString& path);
    static void setLockTimeout(int milliseconds);

private:
    QString m_path;
};
