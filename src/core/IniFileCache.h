#pragma once

#include "IniDocument.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// INI files as this process reads them: only regular files of a bounded size
// are read (a link to a device, a pipe or a huge file would hang or exhaust
// the program), and a file is parsed once per version on disk for the whole
// process. A version is the file's identity, size and change times; a file
// changed so recently that a later write could keep all of them is compared
// byte for byte, so another program's write is never missed.
class IniFileCache
{
public:
    // Configuration and language files are a few kilobytes; anything much
    // larger is not one of ours.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    enum class Status { Loaded, Missing, Refused };

    struct Bytes
    {
        Status status = Status::Missing;
        QByteArray bytes;
        QString reason; // with Refused: why, without the file's name
    };

    struct Read
    {
        Status status = Status::Missing;
        std::shared_ptr<const IniDocument> document; // always set; empty unless Loaded
        QString reason;                              // with Refused
    };

    // The file's bytes as they are now, past any cache.
    static Bytes readBytes(const QString& path);
    // The parsed file, reparsed only when it changed on disk.
    static Read read(const QString& path);
    // Drops what is kept of a file that this process has just replaced.
    static void forget(const QString& path);

    // Milliseconds since the epoch, for tests that make every file look old.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
    // How many times a file was parsed since the start, for tests and benchmarks.
    static quint64 parseCount();
};
