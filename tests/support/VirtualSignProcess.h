#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Wine's serial ports cannot carry a pseudo-terminal: the Windows build
// leaves out, by this line at their start, the tests that need one.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_PSEUDO_TERMINAL()                                                                                 \
    QSKIP("not on Windows: the virtual sign runs on a pseudo-terminal, which Wine's serial ports cannot carry")
#else
#define SKIP_WITHOUT_PSEUDO_TERMINAL() static_cast<void>(0)
#endif

// A virtual sign on a pseudo-terminal for end-to-end tests, always ended,
// even when a check fails. Its link and log lie in a temporary folder.
struct VirtualSignProcess
{
    QTemporaryDir dir;
    QString link = dir.filePath(QStringLiteral("sign"));
    QString log = dir.filePath(QStringLiteral("sign.log"));
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    // Starts it with the signs it plays and any further options (--fault ...).
    explicit VirtualSignProcess(const QStringList& serials, const QStringList& options = {})
    {
        QStringList arguments{QStringLiteral("--link"), link, QStringLiteral("--log"), log};
        for (const QString& serial : serials)
            arguments << QStringLiteral("--sign") << serial;
        start(arguments + options);
    }
    // Starts it with exactly these arguments.
    struct Arguments
    {
        QStringList list;
    };
    explicit VirtualSignProcess(const Arguments& arguments) { start(arguments.list); }
    ~VirtualSignProcess()
    {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    void start(const QStringList& arguments)
    {
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("virtualsign")), arguments);
    }

    // The next line it prints; the first is "ready PATH" once it listens.
    QString nextLine()
    {
        while (!process->canReadLine() && process->waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }
    bool ready() { return nextLine() == QStringLiteral("ready ") + link; }

    // Once the test has stopped writing: the sign takes in every byte
    // written so far and logs what it keeps for a moment of quiet, so its
    // log is complete. The number of records logged, or -1 when it did not
    // answer.
    int settle()
    {
        process->write("settle\n");
        const QString line = nextLine();
        if (!line.startsWith(QLatin1String("settled ")))
            return -1;
        return line.mid(8).toInt();
    }

    // Every record it received, one JSON object each.
    QList<QJsonObject> records() const
    {
        QList<QJsonObject> list;
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return list;
        while (!file.atEnd()) {
            const QJsonDocument line = QJsonDocument::fromJson(file.readLine());
            if (line.isObject())
                list << line.object();
        }
        return list;
    }
};
