#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

#include "InProcessSign.h"
#include "SignCommandLine.h"
#include "support/TestSigns.h"

// On Windows the virtual sign runs inside the test (Wine's serial ports
// cannot carry a pseudo-terminal), where a program the test starts cannot
// reach it: a test of crossctl's sends is left out there by this line at its
// start. TestDemoPort runs crossctl.exe end to end instead.
#ifdef Q_OS_WIN
#define SKIP_WITHOUT_PSEUDO_TERMINAL()                                                                                 \
    QSKIP("not on Windows: crossctl runs as a program of its own, and the virtual sign inside the test, as Wine's "  \
          "serial ports cannot carry a pseudo-terminal; TestDemoPort runs crossctl.exe end to end")
#else
#define SKIP_WITHOUT_PSEUDO_TERMINAL() static_cast<void>(0)
#endif

// A virtual sign for end-to-end tests, always ended, even when a check
// fails. Its link and log lie in a temporary folder. It is the virtualsign
// program on a pseudo-terminal; on Windows, where Wine's serial ports cannot
// carry one, it runs inside the test program, as the editor's demonstration
// sign does, taking the same arguments and writing the same log. Ports reach
// it there at its link through testSigns(); a program the test starts cannot.
struct VirtualSignProcess
{
    QTemporaryDir dir;
#ifdef Q_OS_WIN
    // A device name, as the device map gives, that no other sign of any test
    // running meanwhile has: port locks hold across programs.
    QString link = QStringLiteral("\\\\.\\VIRTUALSIGN-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(nextNumber());
    static int nextNumber()
    {
        static std::atomic_int number{0};
        return ++number;
    }
#else
    QString link = dir.filePath(QStringLiteral("sign"));
#endif
    QString log = dir.filePath(QStringLiteral("sign.log"));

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
    ~VirtualSignProcess() { end(); }
    VirtualSignProcess(const VirtualSignProcess&) = delete;
    VirtualSignProcess& operator=(const VirtualSignProcess&) = delete;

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

#ifdef Q_OS_WIN
    std::shared_ptr<InProcessSign> sign;

    void start(const QStringList& arguments)
    {
        SignCommandLine line;
        QString error;
        if (!line.parse(QStringList{QStringLiteral("virtualsign")} + arguments, &error))
            return qWarning("virtualsign: %s", qPrintable(error));
        if (line.baud != 0)
            return qWarning("virtualsign: --baud paces a pseudo-terminal; the sign inside the test has none");
        auto started = std::make_shared<InProcessSign>(line.serials, line.options);
        if ((!line.keep.isEmpty() && !started->setKeepFolder(line.keep, &error)) || !started->start(line.log, &error))
            return qWarning("virtualsign: %s", qPrintable(error));
        link = line.link;
        log = line.log;
        sign = std::move(started);
        testSigns()->add(link, sign);
    }
    void end()
    {
        if (!sign)
            return;
        testSigns()->remove(link);
        sign->stop();
    }

    bool ready() const { return sign != nullptr; }
    int settle() { return sign ? sign->settle() : -1; }
#else
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    void start(const QStringList& arguments)
    {
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("virtualsign")), arguments);
    }
    void end()
    {
        if (process->state() == QProcess::NotRunning)
            return;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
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
#endif
};
