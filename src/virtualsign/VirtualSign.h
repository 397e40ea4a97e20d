#pragma once

#include "FaultPolicy.h"
#include "FrameReader.h"
#include "SignRecord.h"
#include "UpgradeAssembler.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The firmware side of the link, without any I/O: bytes from the PC go in as
// they arrive, in any chunks, and the bytes the sign sends back come out,
// with every received record kept for the log. It answers as the signs whose
// serials it plays; FrameReader cuts the units, FaultPolicy decides how a
// misbehaving sign answers, UpgradeAssembler keeps what upgrades deliver.
class VirtualSign
{
public:
    using Fault = FaultPolicy::Fault;

    struct Options : FaultPolicy::Setting
    {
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

    using RecordType = SignRecord::Type;
    using Record = SignRecord;
    using Received = UpgradeAssembler::Received;

    static constexpr int kLateDelayMs = FaultPolicy::kLateDelayMs;

    explicit VirtualSign(const QStringList& serials);
    VirtualSign(const QStringList& serials, const Options& options);

    // "silent", "wrong-echo", "late", "garbage", "drop-after=N", "wrong-echo-at=N" or "fail-block=N" into options.
    static bool parseFault(const QString& text, Options* options, QString* error);

    QList<Answer> feed(const QByteArray& received);
    // The line went quiet: bytes outside frames become a raw record and a
    // frame cut short is logged and dropped, so the next frame starts clean.
    void lineIdle();
    bool hasPendingInput() const { return m_reader.hasPendingInput(); }

    QList<Record> takeRecords();

    QByteArray systemOptions() const { return m_options.systemOptions; }
    // What the upgrade commands delivered to one sign: the firmware image and
    // the animation files by number, each assembled at the offsets sent.
    QByteArray firmware(const QString& serial) const { return m_upgrades.firmware(serial); }
    bool firmwareComplete(const QString& serial) const { return m_upgrades.firmwareComplete(serial); }
    QMap<int, QByteArray> animations(const QString& serial) const { return m_upgrades.animations(serial); }
    // The four version bytes the sign answers with: its firmware's bytes 4 to
    // 7 once a whole firmware has arrived.
    QByteArray version(const QString& serial) const;

    // The files the signs have received whole, to be kept for comparison.
    QList<Received> takeReceived() { return m_upgrades.takeReceived(); }

private:
    void answerRecord(Record* record, QList<Answer>* answers);
    void answerStuffed(Record* record, const QByteArray& content, QList<Answer>* answers);
    void deliver(const QByteArray& expected, const QByteArray& wrong, Record* record, QList<Answer>* answers);

    QStringList m_serials;
    Options m_options;
    FrameReader m_reader;
    FaultPolicy m_faults;
    UpgradeAssembler m_upgrades;
    QList<Record> m_records;
};
