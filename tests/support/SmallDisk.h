#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// A tmpfs of its own, filled up to a few bytes: a full disk for the writers,
// with nothing else on the machine touched. Mounting needs root; where it
// cannot be had, whyNot() says so and the test skips.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes = 4096)
    {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0) {
            m_whyNot = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        if (!m_mountPoint.isValid()) {
            m_whyNot = m_mountPoint.errorString();
            return;
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k,mode=0755").arg(kilobytes),
                                              QStringLiteral("tmpfs"), m_mountPoint.path()});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            m_whyNot = QStringLiteral("cannot mount a small tmpfs here: %1")
                           .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
            return;
        }
        m_mounted = true;
#else
        Q_UNUSED(kilobytes)
        m_whyNot = QStringLiteral("a small disk of its own is mounted on Linux only");
#endif
    }

    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint.path()});
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const
    {
        return m_mounted;
    }
    const QString& whyNot() const
    {
        return m_whyNot;
    }
    QString path() const
    {
        return m_mountPoint.path();
    }
    QString filePath(const QString& name) const
    {
        return QDir(path()).filePath(name);
    }
    static QString fillerName()
    {
        return QStringLiteral(".filler");
    }

    // Takes every free byte but `leave` (whole pages: a file takes at least one).
    bool fill(qint64 leave = 0)
    {
        QFile filler(filePath(fillerName()));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, '\0');
        while (filler.write(page) == page.size()) {
        }
        // A page is given back for every one to leave.
        filler.close();
        return leave <= 0 || filler.resize(qMax<qint64>(0, filler.size() - ((leave + 4095) / 4096) * 4096));
    }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_whyNot;
};
