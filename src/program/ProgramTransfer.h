#pragma once

#include "LinkResult.h"
#include "ProgramStore.h"
#include "SendSettings.h"
#include "SendType.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class LinkTransaction;
class SignLink;

// What the transfer needs from the rest of the program: the animation codes,
// the rendered bitmaps, the random lists, the questions and the history.
class TransferSource
{
public:
    virtual ~TransferSource() = default;
    // The code an animation item travels with; nothing when its kind code
    // points outside the animation list.
    virtual std::optional<quint8> animationCode(quint8 kindCode) = 0;
    // A text item's bitmap for a family as sign bytes (page count, then the
    // pages); nothing, with a message naming the file, when it cannot be read.
    virtual std::optional<QByteArray> signBytes(const TheAnimationItem& item, const QString& family,
                                                QString* error) = 0;
    virtual int pageSize(const QString& family) = 0;
    // The random-play list for a sign class (empty for class 3).
    virtual QByteArray randomList(int signClass) = 0;
    // At the start of a sign's own steps (port discovery).
    virtual void beforeSign(const QString& serial) { Q_UNUSED(serial) }
    // A step begins for a sign, or is tried again (attempt 2, 3): for a
    // progress display. "program item 3/7, page 2/3" names an item's record.
    virtual void stepStarted(const QString& serial, const QString& step, int attempt)
    {
        Q_UNUSED(serial)
        Q_UNUSED(step)
        Q_UNUSED(attempt)
    }
    // How far the whole send is, every sign and step together, 0 to 100;
    // 100 only once everything went out.
    virtual void progress(int percent) { Q_UNUSED(percent) }
    // Records the send in the history before anything is sent; a failure stops the send.
    virtual bool recordHistory(QString* error)
    {
        Q_UNUSED(error)
        return true;
    }
};

// One step of one sign that did not succeed.
struct TransferFailure
{
    QString serial;
    QString step;
    QString detail;
    // What went wrong, for the user's words (TransferWording::cause).
    LinkResult::Code code = LinkResult::Ok;
    LinkResult::PortProblem portProblem = LinkResult::PortProblem::None;
    QString port = {};       // the port that could not be opened
    bool notStarted = false; // received whole, but the start did not go out
};

// The outcome of a whole send: a success only when every step of every sign succeeded.
struct TransferReport
{
    enum class SignOutcome { Sent, Failed, Cancelled };

    QStringList targets;
    QList<TransferFailure> failures;
    // The signs whose steps a cancel stopped before they were all acknowledged.
    QStringList cancelledSigns;
    // The program could not be sent whole, or the send could not be
    // recorded, so nothing was sent: a fault of the input, not of a sign.
    bool refused = false;

    bool ok() const { return failures.isEmpty() && cancelledSigns.isEmpty(); }
    bool cancelled() const { return !cancelledSigns.isEmpty(); }
    QStringList failedSigns() const;
    // The failures that concern a sign: its own steps, the end record that
    // went to every sign at once, and a failure of no sign (the port, the
    // history, the program) that kept the send from all of them.
    QList<TransferFailure> failuresOf(const QString& serial) const;
    // A sign is cancelled when the cancel caught it, failed when one of its
    // steps failed, sent when every step was acknowledged.
    SignOutcome outcomeOf(const QString& serial) const;
    // One line per failure: "XA010-0006: clock (DA): no answer", then one per
    // cancelled sign: "XA010-0007: cancelled".
    QStringList lines() const;
    QString summary() const { return lines().join(QLatin1Char('\n')); }
};

// Sends a program and its settings, or the settings alone, to every target
// sign, one after the other; a failed step does not stop the others.
class ProgramTransfer
{
public:
    static constexpr int kAttempts = 5;

    struct Request
    {
        const ProgramStore* store = nullptr;
        ProgramKind program = ProgramKind::Normal;
        SendType type = SendType::ProgramWithSettings;
        SendSettings settings;
        QStringList targets;
        QString masterPayload; // the master code every target receives
        bool xdTarget = false;
        // Asked before the send: 1 the signs play at random, anything else not.
        int randomAnswer = 0;
    };

    ProgramTransfer(SignLink& link, TransferSource& source);

    TransferReport SendRecord(const Request& request);

    // The steps, one sign each.
    LinkResult sendSynchronisation(const QString& serial, const QString& master);
    LinkResult sendClock(const QString& serial);
    LinkResult sendBrightness(const QString& serial, const QByteArray& code);
    LinkResult sendSettingsRecord(const QString& serial, quint8 command, const QByteArray& payload);
    LinkResult sendRandomList(const QString& serial, const QByteArray& entries);
    LinkResult sendRandomEnable(const QString& serial, bool enabled);
    // The program's items; failedStep names the item when one fails.
    LinkResult sendProgram(const Request& request, const QString& serial, QString* failedStep);

    // Reads every item of the program for every target's bitmap family and
    // checks it, before anything is written; failures name the item.
    bool prepare(const Request& request, TransferReport& report);
    // The same check alone, before a program is taken into the home: a
    // report whose `refused` says the send would refuse it.
    static TransferReport check(const Request& request, TransferSource& source);

private:
    static bool checkInto(const Request& request, TransferSource& source, TransferReport& report,
                          QHash<QString, QHash<int, QByteArray>>* signBytes);
    LinkResult sendFrameAwaiting(const QByteArray& frame, quint8 expected);
    void report(TransferReport& report, const QString& serial, const QString& step, const LinkResult& result);
    TransferFailure failureOf(const QString& serial, const QString& step, const LinkResult& result) const;
    // After a cancel: the signs not yet done are cancelled, and nothing more is sent.
    bool stopIfCancelled(TransferReport& report, int signIndex, const QStringList& targets);

    SignLink& m_link;
    TransferSource& m_source;
    // The sign bytes of the text items by bitmap family and position, as
    // checked by prepare(): the send uses what was checked.
    QHash<QString, QHash<int, QByteArray>> m_signBytes;
};
