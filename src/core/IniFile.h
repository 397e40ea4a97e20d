#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// An INI file with the semantics of the Windows profile functions that the
// existing installations were written with: sections and keys match without
// regard to case, values are plain text without quoting, a missing file or key
// gives the caller's default. Every read opens the file and every write
// rewrites it atomically, keeping every other line, comment and the order.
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
    // Section names in file order (as written in the file).
    QStringList sections() const;
    // The entries of a section in file order, keys as written in the file.
    QList<QPair<QString, QString>> entries(const QString& section) const;

    // Writes create the file, the section or the key as needed. On failure
    // they return false and, when error is given, a message naming the file.
    bool writeString(const QString& section, const QString& key, const QString& value, QString* error = nullptr);
    // Several keys of one section in one rewrite of the file.
    bool writeStrings(const QString& section, const QList<QPair<QString, QString>>& entries,
                      QString* error = nullptr);
    bool writeInt(const QString& section, const QString& key, int value, QString* error = nullptr);
    bool writeBool(const QString& section, const QString& key, bool value, QString* error = nullptr);
    bool removeKey(const QString& section, const QString& key, QString* error = nullptr);

    // Clears the read-only attribute of an existing file so that it can be
    // written; false when that is not possible. A missing file counts as writable
    // when its folder is.
    static bool makeWritable(const QString& path);

private:
    QString m_path;
};
