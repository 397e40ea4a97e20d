#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the fuzz targets share: the application object, a private temporary
// folder, the check of an invariant and a reader of the input's bytes.
namespace Fuzz {

// A broken invariant is a crash, so that the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? void(0) : Fuzz::fail(#condition, __FILE__, __LINE__))

// Once per process: the application object that Qt's SQL and image code
// expect, and silence, since every hostile input makes the code under test
// warn. A fatal message still ends the run.
inline void setUp()
{
    static QCoreApplication* application = [] {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg) {
                std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
                std::abort();
            }
        });
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(application);
}

// The process's own temporary folder, removed when the process ends; targets
// write nowhere else.
inline QString tempDir()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        fail("the temporary folder cannot be created", __FILE__, __LINE__);
    return dir.path();
}

// An empty folder of that name in the temporary folder: nothing an earlier
// input left there changes how this one runs.
inline QString freshDir(const QString& name)
{
    QDir dir(QDir(tempDir()).filePath(name));
    dir.removeRecursively();
    if (!QDir().mkpath(dir.path()))
        fail("a folder in the temporary folder cannot be created", __FILE__, __LINE__);
    return dir.path();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("an input file cannot be written", __FILE__, __LINE__);
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Takes the input apart front to back; past its end every byte reads as 0.
class Input
{
public:
    explicit Input(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    bool atEnd() const { return m_at >= m_bytes.size(); }
    quint8 byte() { return atEnd() ? 0 : quint8(m_bytes.at(m_at++)); }
    QByteArray bytes(qsizetype count)
    {
        const QByteArray taken = m_bytes.mid(m_at, count);
        m_at += taken.size();
        return taken;
    }
    QByteArray rest() { return bytes(m_bytes.size() - m_at); }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

} // namespace Fuzz
