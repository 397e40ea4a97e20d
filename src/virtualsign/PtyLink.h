#pragma once

#include "KeptFiles.h"
#include "RecordLog.h"
#include "VirtualSign.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>

class QSocketNotifier;

// Puts a VirtualSign on a pseudo-terminal: a symbolic link names the slave
// side, which the editor opens as its serial port; the sign reads and answers
// on the master side, optionally at the pace of a real line.
class PtyLink : public QObject
{
    Q_OBJECT
public:
    enum class OpenResult { Opened, PathTaken, Failed };

    explicit PtyLink(VirtualSign* sign, QObject* parent = nullptr);
    ~PtyLink() override;

    // Creates the pseudo-terminal and makes linkPath a symbolic link to its
    // slave side; an existing symbolic link is replaced, any other file is not.
    OpenResult open(const QString& linkPath, QString* error);
    void close();
    QString slaveName() const { return m_slaveName; }

    // One JSON line per received record, flushed line by line.
    bool setLog(const QString& path, QString* error);
    // Every file a sign receives whole goes to DIR/SERIAL/NAME ("firmware.bin",
    // "animation-N.txtbin"), replacing an earlier one.
    bool setKeepFolder(const QString& dir, QString* error);
    // Bytes per second are baud / 10; 0 leaves the line unpaced.
    void setBaud(int baud);

    // For a test that has stopped writing: takes every byte written so far
    // as arrived, settles what waits for a moment of quiet (a frame cut
    // short, raw bytes, a last end mark) and logs it. The number of
    // records logged since the start.
    int settle();

private:
    struct TimedByte
    {
        qint64 dueNs;
        char byte;
    };

    void readMaster();
    void feedArrived();
    void feed(const QByteArray& bytes);
    void queueAnswer(const QByteArray& bytes);
    void sendDue();
    void flushOutput();
    void writeRecords();
    bool waitBriefly(QTimer& timer, qint64 dueNs);

    VirtualSign* m_sign;
    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    QString m_linkPath;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    RecordLog m_log;
    KeptFiles m_kept;
    QElapsedTimer m_clock;
    qint64 m_byteNs = 0;
    std::deque<TimedByte> m_arriving;
    std::deque<TimedByte> m_sending;
    qint64 m_lastArrivalNs = 0;
    qint64 m_lastSendNs = 0;
    QByteArray m_unwritten;
    QTimer m_arrivalTimer;
    QTimer m_sendTimer;
    QTimer m_idleTimer;
    QTimer m_readRetry;
};
