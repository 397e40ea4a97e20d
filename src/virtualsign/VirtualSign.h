#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The firmware side of the link, without any I/O: bytes from the PC go in as
// they arrive, in any chunks, and the bytes the sign sends back come out,
// with every received record kept for the log.
class VirtualSign
{
public:
    // How a misbehaving sign answers, for the link's fault tests:
    // Silent      never;
    // WrongEcho   the last byte of a command answer XOR 01 (AA gives AB), status 01
    //             in a stuffed answer, a version of FF bytes the PC cannot read;
    // Late        rightly, but after kLateDelayMs, beyond the PC's wait;
    // Garbage     twelve bytes 00..0B, more than the PC accepts for one byte;
    // DropAfter   rightly for the first dropAfter answers, then never;
    // WrongEchoAt a wrong echo as the wrongEchoAt-th answer, every other one right,
    //             so that a record is acknowledged on its second attempt;
    // FailBlock   the failBlock-th upgrade block (E2 or E7, counted as first
    //             received) refused every time it comes, the rest answered rightly.
    // A silent sign still takes what it receives (A8 still sets the options).
    enum class Fault { None, Silent, WrongEcho, Late, Garbage, DropAfter, WrongEchoAt, FailBlock };

    struct Options
    {
        Fault fault = Fault::None;
        int dropAfter = 0;   // with DropAfter: how many answers are given before falling silent
        int wrongEchoAt = 0; // with WrongEchoAt: which answer, counted from 1, is wrong
        int failBlock = 0;   // with FailBlock: which upgrade block, counted from 1, is refused
        // How long each answer is held before it goes back, as a USB serial
        // adapter holds what it receives until its latency timer runs out.
        int answerDelayMs = 0;
        QByteArray version = QByteArray::fromHex("19012305");
        QByteArray systemOptions = QByteArray::fromHex("00010206");
        quint16 counter = 3000;
    };

    // What goes back on the line, after delayMs (the caller schedules it).
    struct Answer
    {
        QByteArray bytes;
        int delayMs = 0;
    };

    enum class RecordType { Command, End, Stuffed, Raw };

    // One unit received from the PC: a command record, a lone end mark, a
    // stuffed frame, or bytes outside any frame.
    struct Record
    {
        RecordType type = RecordType::Raw;
        QByteArray bytes; // as received, preamble and end marks included
        QString serial;
        int command = -1;
        QByteArray payload; // between command byte and end mark; unstuffed for stuffed frames
        QByteArray answer;  // what went back; empty when nothing did
        int delayMs = 0;
        QString note;        // why nothing went back, or what was odd
        QJsonObject details; // decoded fields: item number and kind, upgrade offsets, checksum check

        QJsonObject toJson() const;
    };

    static constexpr int kLateDelayMs = 6000;

    explicit VirtualSign(const QStringList& serials);
    VirtualSign(const QStringList& serials, const Options& options);

    // "silent", "wrong-echo", "late", "garbage", "drop-after=N", "wrong-echo-at=N" or "fail-block=N" into options.
    static bool parseFault(const QString& text, Options* options, QString* error);

    QList<Answer> feed(const QByteArray& received);
    // The line went quiet: bytes outside frames become a raw record and a
    // frame cut short is logged and dropped, so the next frame starts clean.
    void lineIdle();
    bool hasPendingInput() const { return !m_buffer.isEmpty() || !m_raw.isEmpty() || !m_prefix.isEmpty(); }

    QList<Record> takeRecords();

    QByteArray systemOptions() const { return m_options.systemOptions; }
    // What the upgrade commands delivered to one sign: the firmware image and
    // the animation files by number, each assembled at the offsets sent.
    QByteArray firmware(const QString& serial) const { return m_upgrades.value(serial).firmware; }
    bool firmwareComplete(const QString& serial) const { return m_upgrades.value(serial).firmwareComplete; }
    QMap<int, QByteArray> animations(const QString& serial) const { return m_upgrades.value(serial).animations; }
    // The four version bytes the sign answers with: its firmware's bytes 4 to
    // 7 once a whole firmware has arrived.
    QByteArray version(const QString& serial) const;

    // A file the sign has received whole, to be kept for comparison.
    struct Received
    {
        QString serial;
        QString name; // "firmware.bin" or "animation-N.txtbin"
        QByteArray bytes;
    };
    QList<Received> takeReceived();

private:
    bool step(QList<Answer>* answers);
    bool stepRecord(QList<Answer>* answers);
    bool stepStuffed(QList<Answer>* answers);
    void takeRawByte();
    void flushRaw();
    void consume(int count);

    void answerRecord(Record* record, QList<Answer>* answers);
    void answerStuffed(Record* record, const QByteArray& content, QList<Answer>* answers);
    // False, with the reason in the record's note, for a block the sign refuses.
    bool keepUpgrade(const QString& serial, quint8 command, const QByteArray& payload, Record* record);
    bool keepAnimationBlock(const QString& serial, const QByteArray& payload, Record* record);
    bool failsBlock(const QString& serial, quint8 command, quint32 number, quint32 offset);
    qsizetype keptBytes() const;
    void deliver(const QByteArray& expected, const QByteArray& wrong, Record* record, QList<Answer>* answers);

    QStringList m_serials;
    Options m_options;
    QByteArray m_buffer;   // received, not yet part of a finished unit
    QByteArray m_prefix;   // a preamble waiting for its first record
    QByteArray m_raw;      // bytes outside frames, not yet logged
    int m_stuffedScan = 1; // where the search for a closing delimiter resumes
    int m_answerable = 0;  // records that called for an answer, for drop-after and wrong-echo-at
    QList<Record> m_records;

    struct Upgrade
    {
        QByteArray firmware;
        bool firmwareStarted = false;
        bool firmwareComplete = false;
        QByteArray version; // empty: the version of the options
        QMap<int, QByteArray> animations;
        QMap<int, quint32> animationTotals;
    };
    QMap<QString, Upgrade> m_upgrades;
    QList<Received> m_received;
    // The upgrade blocks in the order first received, for FailBlock.
    QList<QByteArray> m_blocks;
};
