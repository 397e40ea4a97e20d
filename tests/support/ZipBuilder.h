#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <zip.h>

// Zip archives as a package maker or an attacker writes them, made with
// libzip itself: any member name, symbolic links, stored members whose
// bytes a test can find and damage, and members of any declared size.
namespace ZipBuilder {

// The file type bits of a Unix symbolic link, as zip tools store them.
constexpr zip_uint32_t kUnixSymbolicLink = 0120000;

struct Member
{
    QByteArray name;
    QByteArray data;
    enum Kind { File, Directory, SymLink } kind = File;
    bool stored = false; // no compression: the bytes lie in the archive as they are
};

inline bool write(const QString& path, const QList<Member>& members)
{
    // libzip writes no archive without members: the end record alone is one.
    if (members.isEmpty()) {
        QFile file(path);
        const QByteArray end = QByteArray("PK\x05\x06") + QByteArray(18, '\0');
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(end) == end.size();
    }
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const Member& m : members) {
        zip_int64_t index = -1;
        if (m.kind == Member::Directory) {
            index = zip_dir_add(archive, m.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // Kept alive until zip_close writes it.
            void* copy = std::malloc(size_t(qMax<qsizetype>(1, m.data.size())));
            std::memcpy(copy, m.data.constData(), size_t(m.data.size()));
            zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(m.data.size()), 1);
            index = zip_file_add(archive, m.name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (m.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (m.kind == Member::SymLink)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (kUnixSymbolicLink | 0777) << 16);
    }
    return zip_close(archive) == 0;
}

// The bytes of an archive of members: a zip to put inside another one.
inline QByteArray bytes(const QList<Member>& members)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inner.zip"));
    QFile file(path);
    return write(path, members) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace detail {
struct Zeros
{
    zip_uint64_t size = 0;
    zip_uint64_t done = 0;
};
inline zip_int64_t zeros(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* z = static_cast<Zeros*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        z->done = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min(length, z->size - z->done);
        std::memset(data, 0, size_t(n));
        z->done += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = z->size;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(*stat);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(nullptr, data, length);
    case ZIP_SOURCE_FREE:
        delete z;
        return 0;
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}
} // namespace detail

// A member of size zero bytes, compressed as far as it goes fast: a bomb.
inline bool writeBomb(const QString& path, const QByteArray& name, quint64 size)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    zip_source_t* source = zip_source_function(archive, detail::zeros, new detail::Zeros{size, 0});
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, 0);
    if (index < 0) {
        zip_discard(archive);
        return false;
    }
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    return zip_close(archive) == 0;
}

} // namespace ZipBuilder
