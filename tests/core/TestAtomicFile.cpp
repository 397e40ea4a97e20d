// Replacing a file that another program holds open: the configuration while
// a second editor reads it, a program file under a virus scanner, the history
// database under crossctl.

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <chrono>
#include <qt_windows.h>
#include <thread>
#endif

namespace {

enum class Holder {
    QtReader,        // a QFile open for reading, as Qt opens files
    SharesDelete,    // Windows: a reader that lets the file be deleted or renamed
    SharesReadWrite, // Windows: as SQLite opens a database: no renaming underneath
    LetsGoSoon,      // Windows: as SharesReadWrite, closed while the replacement waits
};

// The file held open until destroyed.
class Hold
{
public:
    Hold(Holder holder, const QString& path)
    {
        if (holder == Holder::QtReader) {
            m_file.setFileName(path);
            m_file.open(QIODevice::ReadOnly);
            return;
        }
#ifdef Q_OS_WIN
        const DWORD sharing =
            holder == Holder::SharesDelete ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_READ | FILE_SHARE_WRITE;
        m_handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                                 GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
#endif
    }
    ~Hold()
    {
        close();
    }
    bool isOpen() const
    {
#ifdef Q_OS_WIN
        if (m_handle != INVALID_HANDLE_VALUE || m_closing)
            return true;
#endif
        return m_file.isOpen();
    }
    void close()
    {
        m_file.close();
#ifdef Q_OS_WIN
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        if (m_closer.joinable())
            m_closer.join();
#endif
    }

private:
    QFile m_file;
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::thread m_closer;
    bool m_closing = false;
#endif
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

Q_DECLARE_METATYPE(Holder)

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesAFileHeldOpen_data();
    void replacesAFileHeldOpen();
};

void TestAtomicFile::replacesAFileHeldOpen_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<bool>("replaced");
#ifdef Q_OS_WIN
    // Qt opens files without FILE_SHARE_DELETE: nothing replaces them while open.
    QTest::newRow("read as Qt reads") << Holder::QtReader << false;
    QTest::newRow("read by a program that shares deletion") << Holder::SharesDelete << true;
    QTest::newRow("open as a database is") << Holder::SharesReadWrite << false;
#else
    QTest::newRow("read as Qt reads") << Holder::QtReader << true;
#endif
}

void TestAtomicFile::replacesAFileHeldOpen()
{
    QFETCH(Holder, holder);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vivizudu.ini"));
    QString reason;
    QVERIFY2(AtomicFile::write(path, "[system]\ncommport=3\n", &reason), qPrintable(reason));

    Hold hold(holder, path);
    QVERIFY(hold.isOpen());
    QVERIFY2(AtomicFile::write(path, "[system]\ncommport=12\n", &reason) == replaced, qPrintable(reason));
    hold.close();
    if (replaced) {
        QCOMPARE(contentOf(path), QByteArray("[system]\ncommport=12\n"));
    } else {
        // Refused, saying why; the earlier file is whole.
        QVERIFY2(reason.contains(QStringLiteral("another program holds the file open")), qPrintable(reason));
        QCOMPARE(contentOf(path), QByteArray("[system]\ncommport=3\n"));
    }
    // No temporary or set-aside file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vivizudu.ini"});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "TestAtomicFile.moc"
