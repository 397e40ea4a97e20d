/*
 * Checks a program against the signs' families, then sends it, or the clock, brightness or working
 * hours alone, to each target sign through SignLink and gathers a TransferReport. SendRecord holds
 * the port for the whole send, records the history, tells every sign its master, sends each sign
 * its settings and item records, and then makes one start write. Each step runs through the step
 * lambda, which turns the shared done counter and the link's own progress into a percentage, and
 * through report, which keeps failures apart from cancels. Bitmaps read by prepare are cached in
 * m_signBytes by family and position for sendProgram.
 */
#include "ProgramTransfer.h"

#include "CommandFrame.h"
#include "ItemRecord.h"
#include "RenderFamily.h"
#include "SerialNumber.h"
#include "SignBitmap.h"
#include "SignClass.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "TLedProgram.h"
#include "TransferWording.h"

#include <QDateTime>
#include <QScopeGuard>

namespace {

using Command = TransferWording::Command;

} // namespace

QStringList TransferReport::failedSigns() const
{
    // Each serial appears once, in the order of its first failure; a failure without a serial adds
    // an empty entry.
    QStringList signs;
    for (const TransferFailure& failure : failures) {
        if (!signs.contains(failure.serial))
            signs << failure.serial;
    }
    return signs;
}

QList<TransferFailure> TransferReport::failuresOf(const QString& serial) const
{
    QList<TransferFailure> found;
    for (const TransferFailure& failure : failures) {
        // A failure's serial may hold several serials joined by spaces, as the start failure does,
        // so "A B" matches B; a failure with no serial belongs to every sign.
        if (failure.serial.isEmpty() || failure.serial.split(QLatin1Char(' ')).contains(serial))
            found << failure;
    }
    return found;
}

TransferReport::SignOutcome TransferReport::outcomeOf(const QString& serial) const
{
    // A cancel outranks any failure of the same sign.
    if (cancelledSigns.contains(serial))
        return SignOutcome::Cancelled;
    return failuresOf(serial).isEmpty() ? SignOutcome::Sent : SignOutcome::Failed;
}

QStringList TransferReport::lines() const
{
    QStringList lines;
    for (const TransferFailure& failure : failures) {
        // A failure before any sign (the history) names no sign.
        lines << (failure.serial.isEmpty()
                      ? QStringLiteral("%1: %2").arg(failure.step, failure.detail)
                      : QStringLiteral("%1: %2: %3").arg(failure.serial, failure.step, failure.detail));
    }
    for (const QString& serial : cancelledSigns)
        lines << QStringLiteral("%1: cancelled").arg(serial);
    return lines;
}

ProgramTransfer::ProgramTransfer(SignLink& link, TransferSource& source)
    : m_link(link)
    , m_source(source)
{
}

void ProgramTransfer::report(TransferReport& report, const QString& serial, const QString& step,
                             const LinkResult& result)
{
    // A step the cancel stopped did not fail: its sign is reported as cancelled.
    if (!result && result.code != LinkResult::Cancelled && !m_link.cancelRequested())
        report.failures.append(failureOf(serial, step, result));
}

TransferFailure ProgramTransfer::failureOf(const QString& serial, const QString& step, const LinkResult& result) const
{
    TransferFailure failure{serial, step, result.message(), result.code, result.portProblem, QString(), false};
    // The device path is added only when the port could not be opened.
    if (result.code == LinkResult::PortUnavailable)
        failure.port = m_link.devicePath();
    return failure;
}

bool ProgramTransfer::stopIfCancelled(TransferReport& report, int signIndex, const QStringList& targets)
{
    if (!m_link.cancelRequested())
        return false;
    // Marks every sign from signIndex to the end, without duplicates; a negative index counts from
    // 0.
    for (int i = qMax(0, signIndex); i < targets.size(); ++i) {
        if (!report.cancelledSigns.contains(targets.at(i)))
            report.cancelledSigns << targets.at(i);
    }
    return true;
}

TransferReport ProgramTransfer::SendRecord(const Request& request)
{
    TransferReport result;
    result.targets = request.targets;
    const SendSettings& settings = request.settings;
    const SendType type = request.type;

    m_signBytes.clear();
    // Only a program send reads and checks bitmaps first; a refusal returns before the port is
    // held or any history is written.
    if (type == SendType::ProgramWithSettings && !prepare(request, result))
        return result;

    // The whole send keeps other programs off the port; refused, nothing is
    // recorded and nothing sent.
    const SignLink::PortHold hold(m_link);
    // A refused hold while a cancel is pending reports every sign as cancelled rather than as a
    // port failure.
    if (!hold && stopIfCancelled(result, 0, request.targets))
        return result;
    if (!hold) {
        result.failures.append(failureOf(QString(), TransferWording::port(), hold.result()));
        return result;
    }

    QString error;
    // The history is written before any sign is touched; if it fails, the whole send is refused.
    if (!m_source.recordHistory(&error)) {
        result.failures.append({QString(), TransferWording::history(), error});
        result.refused = true;
        return result;
    }
    // Recorded: a cancel from now on is recorded as such.
    if (stopIfCancelled(result, 0, request.targets))
        return result;

    const bool normal = request.program == ProgramKind::Normal;
    // One measure for the whole send: the steps of every sign, each moving
    // the bar by its share as the link reports its own progress. It is full
    // only when everything went out.
    const int hoursSteps = normal ? 3 : 1;
    const qsizetype signs = request.targets.size();
    // For a normal program to 2 signs, each sign has 1 synchronisation, 2 clock and brightness, 3
    // hours, 2 random and 1 program steps, so the total is 2 * 9 + 1 = 19. A clock-only send to 3
    // signs counts 3.
    const qsizetype total = type == SendType::ClockOnly || type == SendType::BrightnessOnly ? signs
                            : type == SendType::WorkingHoursOnly
                                ? signs * hoursSteps
                                : signs * (1 + 2 + hoursSteps + (normal ? 2 : 0) + 1) + 1;
    qsizetype done = 0;
    auto announce = [&](int stepPercent) {
        // With done at 5 and the link at 50 percent of a 19-step send, the bar shows (500 + 50) /
        // 19 = 28; it stays at 99 or below until 100 is set explicitly.
        const int percent = total > 0 ? int((done * 100 + qBound(0, stepPercent, 100)) / total) : 0;
        m_source.progress(qMin(percent, 99));
    };
    const QMetaObject::Connection linkProgress =
        QObject::connect(&m_link, &SignLink::progressChanged, &m_link, announce, Qt::DirectConnection);
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(linkProgress); });
    // Each step is announced before it runs, then its outcome reported.
    auto step = [&](const QString& serial, const QString& name, const std::function<LinkResult()>& send) {
        // Every step counts once in done, whether it succeeded or failed.
        m_source.stepStarted(serial, name, 1);
        announce(0);
        report(result, serial, name, send());
        ++done;
        announce(0);
    };
    const quint8 hoursCommand = normal ? SignCommands::WorkingHours : SignCommands::SpecialPeriods;
    const Command hoursName = normal ? Command::WorkingHours : Command::SpecialPeriods;
    // The special program sends only its periods; the normal one also sends its switch-off and
    // switch-on times, which is why hoursSteps is 3 for it.
    auto sendHours = [&](const QString& serial) {
        step(serial, TransferWording::command(hoursName, hoursCommand),
             [&] { return sendSettingsRecord(serial, hoursCommand, settings.workingHoursPayload); });
        if (!normal)
            return;
        step(serial, TransferWording::command(Command::SwitchOffTime, SignCommands::SwitchOffTime),
             [&] { return sendSettingsRecord(serial, SignCommands::SwitchOffTime, settings.switchOffPayload); });
        step(serial, TransferWording::command(Command::SwitchOnTime, SignCommands::SwitchOnTime),
             [&] { return sendSettingsRecord(serial, SignCommands::SwitchOnTime, settings.switchOnPayload); });
    };
    // The step's name is built from the first byte of the brightness code, or from 0 when no code
    // was chosen.
    const QString brightnessStep = TransferWording::command(
        Command::Brightness, quint8(settings.brightnessCode.isEmpty() ? 0 : settings.brightnessCode.at(0)));

    const QStringList& targets = request.targets;
    // A send of settings alone ends after its last sign: full when every step went out.
    auto settingsSent = [&] {
        // Passing the last index marks only the last sign, which covers a cancel that arrived
        // during its steps; signs left by an earlier stop were already marked.
        stopIfCancelled(result, int(targets.size()) - 1, targets);
        if (result.ok())
            m_source.progress(100);
        return result;
    };
    switch (type) {
    case SendType::ClockOnly:
        // The cancel is checked before each sign, so a cancelled send stops at the next sign.
        for (int i = 0; i < targets.size() && !stopIfCancelled(result, i, targets); ++i) {
            m_source.beforeSign(targets.at(i));
            step(targets.at(i), TransferWording::command(Command::Clock, SignCommands::SetClock),
                 [&] { return sendClock(targets.at(i)); });
        }
        return settingsSent();
    case SendType::BrightnessOnly:
        for (int i = 0; i < targets.size() && !stopIfCancelled(result, i, targets); ++i)
            step(targets.at(i), brightnessStep, [&] { return sendBrightness(targets.at(i), settings.brightnessCode); });
        return settingsSent();
    case SendType::WorkingHoursOnly:
        for (int i = 0; i < targets.size() && !stopIfCancelled(result, i, targets); ++i)
            sendHours(targets.at(i));
        return settingsSent();
    case SendType::ProgramWithSettings:
        break;
    }

    // Every sign learns its master before any of them gets its own settings,
    // on the port in force: the port of each sign is looked for only at the
    // start of its own steps, as the clock command of one sign always does.
    for (int i = 0; i < targets.size(); ++i) {
        // Index 0 marks every sign as cancelled, including those already synchronised, since none
        // has its program yet.
        if (stopIfCancelled(result, 0, targets))
            return result;
        step(targets.at(i), TransferWording::command(Command::Synchronisation, SignCommands::SetMaster),
             [&] { return sendSynchronisation(targets.at(i), request.masterPayload); });
    }

    // The signs that acknowledged every one of their steps: they only wait for the start.
    QStringList received;
    // Each sign gets clock, brightness, hours, random settings when normal, and then its program.
    for (int i = 0; i < targets.size(); ++i) {
        const QString& serial = targets.at(i);
        // A cancel stops further signs; the signs not reached are marked after the loop.
        if (m_link.cancelRequested())
            break;
        // A sign counts as received only if none of its steps added a failure and its program went
        // through.
        const qsizetype failuresBefore = result.failures.size();
        // Resets the link's progress for the new sign, which announces the current done count at 0
        // percent.
        Q_EMIT m_link.progressChanged(0);
        m_source.beforeSign(serial);
        step(serial, TransferWording::command(Command::Clock, SignCommands::SetClock),
             [&] { return sendClock(serial); });
        step(serial, brightnessStep, [&] { return sendBrightness(serial, settings.brightnessCode); });
        sendHours(serial);
        if (normal) {
            // The random list depends on the sign's class, so it is read again for each sign.
            const QByteArray entries = m_source.randomList(SignClass::of(serial));
            step(serial, TransferWording::command(Command::RandomList, SignCommands::RandomList),
                 [&] { return sendRandomList(serial, entries); });
            step(serial, TransferWording::command(Command::RandomPlay, SignCommands::RandomPlay),
                 [&] { return sendRandomEnable(serial, request.randomAnswer == 1); });
        }
        // sendProgram replaces this name with the item or record that failed.
        QString failedStep = TransferWording::program();
        const LinkResult program = sendProgram(request, serial, &failedStep);
        report(result, serial, failedStep, program);
        ++done;
        if (result.failures.size() == failuresBefore && program)
            received << serial;
    }
    // A cancel: every sign that has not received all of its program is cancelled.
    if (m_link.cancelRequested()) {
        for (const QString& serial : targets) {
            if (!received.contains(serial) && !result.cancelledSigns.contains(serial))
                result.cancelledSigns << serial;
        }
        // When no sign received its program, nothing is started.
        if (received.isEmpty())
            return result;
    }

    // The start goes once, to every sign, even after a cancel: a sign that
    // received its whole program is started, or named as not started. It is
    // one short write, well within the second a cancel may take.
    const std::atomic_bool* cancel = m_link.cancelFlag();
    // The cancel flag is taken off so the start write cannot be cut short, then put back.
    m_link.setCancelFlag(nullptr);
    const LinkResult started = m_link.WriteRaw("Startdisplay");
    m_link.setCancelFlag(cancel);
    // The bar reaches 100 only when the start went out and no failure was recorded.
    if (started && result.ok())
        m_source.progress(100);
    if (!started) {
        // The failure names the received signs, or every target when none was received, joined by
        // spaces so failuresOf finds each one.
        TransferFailure failure =
            failureOf(received.isEmpty() ? targets.join(QLatin1Char(' ')) : received.join(QLatin1Char(' ')),
                      TransferWording::start(), started);
        if (!received.isEmpty()) {
            failure.detail = QStringLiteral("received, not started: %1").arg(started.message());
            failure.notStarted = true;
        }
        result.failures.append(failure);
    }
    return result;
}

bool ProgramTransfer::prepare(const Request& request, TransferReport& report)
{
    m_signBytes.clear();
    // Fills m_signBytes only if the check passes; checkInto clears it on any refusal.
    return checkInto(request, m_source, report, &m_signBytes);
}

TransferReport ProgramTransfer::check(const Request& request, TransferSource& source)
{
    TransferReport report;
    report.targets = request.targets;
    // A check alone reads the bitmaps but keeps none of them.
    checkInto(request, source, report, nullptr);
    return report;
}

bool ProgramTransfer::checkInto(const Request& request, TransferSource& source, TransferReport& report,
                                QHash<QString, QHash<int, QByteArray>>* signBytes)
{
    const ProgramStore& store = *request.store;
    const TheAnimationData& table = store.table(request.program);
    const int count = store.itemCount(request.program);
    QStringList families;
    for (const QString& serial : request.targets) {
        // Signs whose aliases share a bitmap family are checked once for that family.
        const QString family = RenderFamily::bitmapFamilyOf(SignClass::familyAlias(serial).left(3));
        if (!families.contains(family))
            families << family;
    }
    auto refuse = [&](int position, const QString& detail) {
        // A refusal names no sign, so failuresOf gives it to every sign.
        report.failures.append({QString(), TransferWording::refusedItem(position), detail});
        report.refused = true;
    };
    for (int i = 0; i < count; ++i) {
        const TheAnimationItem& item = table.slot(i);
        if (!KindCode::isText(item.nameint)) {
            // Date, clock and temperature items need no animation code; any other item that is not
            // text must be found in the animation list.
            const bool animation = item.nameint != KindCode::kDate && item.nameint != KindCode::kClock &&
                                   item.nameint != KindCode::kTemperature;
            if (animation && !source.animationCode(item.nameint))
                refuse(i, QStringLiteral("animation %1 is not in the animation list").arg(item.nameint));
            continue;
        }
        for (const QString& family : std::as_const(families)) {
            QString error;
            const std::optional<QByteArray> bytes = source.signBytes(item, family, &error);
            // A text item needs a readable bitmap of at least one page for each family, or the
            // item is refused for that family.
            if (!bytes || SignBitmap::pageCount(*bytes) < 1) {
                refuse(i, QStringLiteral("picture for %1 cannot be read (%2)").arg(family, error));
                continue;
            }
            if (signBytes)
                (*signBytes)[family].insert(i, *bytes);
        }
    }
    // On refusal no cached bitmap is kept, so sendProgram cannot use a partial set.
    if (report.refused && signBytes)
        signBytes->clear();
    return !report.refused;
}

LinkResult ProgramTransfer::sendSynchronisation(const QString& serial, const QString& master)
{
    // The master's address goes with its checksum, and the sign must acknowledge it.
    const QByteArray code = CommandFrame::address(master);
    return m_link.SendFrameAwaitAck(
        CommandFrame::body(serial, SignCommands::SetMaster, CommandFrame::withChecksum(code)));
}

LinkResult ProgramTransfer::sendClock(const QString& serial)
{
    // The clock carries the local time at the moment of sending, and the sign must echo it.
    return m_link.SendFrameAwaitEcho(
        CommandFrame::body(serial, SignCommands::SetClock, SignCommands::clockPayload(QDateTime::currentDateTime())));
}

LinkResult ProgramTransfer::sendBrightness(const QString& serial, const QByteArray& code)
{
    // The code holds two bytes, the command and its value, and the value is sent as the payload.
    if (code.size() != 2)
        return LinkResult::fail(LinkResult::WrongAnswer, QStringLiteral("no brightness was chosen"));
    return m_link.SendFrameAwaitAck(CommandFrame::body(serial, quint8(code.at(0)), code.mid(1)));
}

LinkResult ProgramTransfer::sendSettingsRecord(const QString& serial, quint8 command, const QByteArray& payload)
{
    // The record carries the payload's checksum, and the sign must answer with that same byte.
    const QByteArray record = CommandFrame::body(serial, command, CommandFrame::withChecksum(payload));
    const quint8 sum = CommandFrame::checksum(payload);
    return m_link.run(
        SignLink::Clear::Once,
        [&](LinkTransaction& t) {
            if (!t.write(CommandFrame::kPreamble, true))
                return LinkResult::fail(LinkResult::PortLost);
            // The preamble goes once; a repeated attempt repeats the record and its end.
            const LinkResult answered = t.retry(kAttempts, [&](int attempt) {
                // Each attempt moves the link's progress by 20 percent: attempt 2 shows 40.
                t.setProgress(20 * attempt);
                if (!t.write(record + CommandFrame::kEnd, true))
                    return LinkResult::fail(LinkResult::PortLost);
                return t.awaitAnswerByte(sum);
            });
            if (answered) {
                t.setProgress(100);
                // After the answer, a last end marker closes the exchange.
                t.write(CommandFrame::kEnd, true);
            }
            return answered;
        },
        SignLink::Report::Outcome);
}

LinkResult ProgramTransfer::sendFrameAwaiting(const QByteArray& frame, quint8 expected)
{
    return m_link.run(
        SignLink::Clear::Once,
        [&](LinkTransaction& t) {
            if (!t.write(frame, true))
                return LinkResult::fail(LinkResult::PortLost);
            return t.awaitAnswerByte(expected);
        },
        SignLink::Report::FailureOnly);
}

LinkResult ProgramTransfer::sendRandomList(const QString& serial, const QByteArray& entries)
{
    QByteArray payload;
    // The payload is a zero byte, the entry count as one byte, then the entries; the sign answers
    // with its checksum, which is also appended to the payload.
    payload.append('\0').append(char(entries.size())).append(entries);
    const quint8 sum = CommandFrame::checksum(payload);
    return sendFrameAwaiting(
        CommandFrame::frame(CommandFrame::body(serial, SignCommands::RandomList, payload + char(sum))), sum);
}

LinkResult ProgramTransfer::sendRandomEnable(const QString& serial, bool enabled)
{
    // The sign answers with the value it was sent, 1 or 0.
    const quint8 r = enabled ? 1 : 0;
    return sendFrameAwaiting(
        CommandFrame::frame(CommandFrame::body(serial, SignCommands::RandomPlay, SignCommands::singleValue(r))), r);
}

LinkResult ProgramTransfer::sendProgram(const Request& request, const QString& serial, QString* failedStep)
{
    const ProgramStore& store = *request.store;
    const TheAnimationData& table = store.table(request.program);
    const TheDateAndTime& windows = store.dateWindows();
    const int count = store.itemCount(request.program);
    const bool normal = request.program == ProgramKind::Normal;
    // The sign's family is the first three characters of its alias, as checkInto uses them.
    const QString family = SignClass::familyAlias(serial).left(3);
    // Each acknowledged record moves the progress by share: 7 items give 14 each.
    const int share = count > 0 ? 100 / count : 100;

    return m_link.run(
        SignLink::Clear::Once,
        [&](LinkTransaction& t) -> LinkResult {
            if (!t.write(CommandFrame::kPreamble, true))
                return LinkResult::fail(LinkResult::PortLost);
            t.setProgress(0);
            // Item numbers start at 1 for the normal program and at 100 for the special one, since
            // each item increments first.
            int itemNumber = normal ? 0 : 99;
            int done = 1;

            auto sendRecord = [&](const ItemRecord::Fields& fields, int position, int page, int pages) -> LinkResult {
                const QByteArray record = ItemRecord::build(serial, fields);
                const QString name = TransferWording::itemRecord(position, count, page, pages);
                const LinkResult last = t.retry(kAttempts, [&](int attempt) {
                    m_source.stepStarted(serial, name, attempt);
                    if (!t.write(record, true))
                        return LinkResult::fail(LinkResult::PortLost);
                    const LinkResult answered = t.awaitAnswerByte(ItemRecord::sum(fields));
                    if (!answered && answered.code != LinkResult::PortLost)
                        t.setProgress(share * (done - 1) + share / 5 * attempt);
                    return answered;
                });
                if (last) {
                    t.setProgress(share * done++);
                    return last;
                }
                *failedStep = TransferWording::item(position, fields.itemNumber);
                // A failed record sets the progress to 100, so the link's step ends.
                t.setProgress(100);
                return last;
            };

            for (int i = 0; i < count; ++i) {
                if (normal)
                    t.clear(false);
                const TheAnimationItem& item = table.slot(i);
                ItemRecord::Fields fields;
                // The date window is the one at the item's position; an unchecked row makes the
                // item wait in standby.
                fields.dateWindow = windows.Tanswer(i);
                fields.ctimeflag = windows.Ctimeflag;
                fields.standby = !store.list(request.program).isChecked(i);
                fields.speed = ItemRecord::speedByte(item);
                fields.pause = item.stoptime;
                fields.showlab = item.showlab;
                fields.itemNumber = quint8(++itemNumber);

                if (!KindCode::isText(item.nameint)) {
                    fields.entryEffect = item.inmodeint;
                    fields.exitEffect = item.outmodeint;
                    if (item.nameint == KindCode::kDate)
                        fields.wireKind = ItemRecord::kDate;
                    else if (item.nameint == KindCode::kClock)
                        fields.wireKind = ItemRecord::kClock;
                    else if (item.nameint == KindCode::kTemperature)
                        fields.wireKind = ItemRecord::kTemperature;
                    else {
                        const std::optional<quint8> code = m_source.animationCode(item.nameint);
                        if (!code) {
                            // Never read outside the animation list: the item cannot be sent.
                            *failedStep = TransferWording::item(i);
                            return LinkResult::fail(
                                LinkResult::WrongAnswer,
                                QStringLiteral("animation %1 is not in the animation list").arg(item.nameint));
                        }
                        fields.wireKind = *code;
                    }
                    // A non-text item sends a single byte, its wire kind, as data.
                    fields.data = QByteArray(1, char(fields.wireKind));
                    const LinkResult sent = sendRecord(fields, i, 0, 0);
                    if (!sent)
                        return sent;
                    continue;
                }

                QString error;
                const QString bitmapFamily = RenderFamily::bitmapFamilyOf(family);
                // Bitmaps cached by prepare are used first; otherwise the bitmap is read now.
                const std::optional<QByteArray> bytes = m_signBytes.value(bitmapFamily).contains(i)
                                                            ? m_signBytes.value(bitmapFamily).value(i)
                                                            : m_source.signBytes(item, bitmapFamily, &error);
                if (!bytes || bytes->isEmpty()) {
                    *failedStep = TransferWording::item(i);
                    return LinkResult::fail(LinkResult::WrongAnswer, error);
                }
                fields.entryEffect = fields.exitEffect = ItemRecord::textEffect(item.inmodeint);
                // The first byte of the bitmap is its page count.
                const int pages = quint8(bytes->at(0));
                const int pageSize = m_source.pageSize(family);
                for (int k = 0; k < pages; ++k) {
                    // With more than 8 pages the item takes two numbers: with 10 pages, pages 0 to
                    // 7 go as first pages under number n, and pages 8 and 9 as more pages under n
                    // + 1.
                    if (pages > 8 && k == 8)
                        fields.itemNumber = quint8(++itemNumber);
                    fields.wireKind = pages <= 8 ? ItemRecord::kTextPages
                                                 : (k < 8 ? ItemRecord::kTextFirstPages : ItemRecord::kTextMorePages);
                    // The page byte packs the count and the page: 3 pages give 49 for page 1, and
                    // 10 pages give 169 for page 9.
                    fields.pageByte = quint8((pages * 16 + k) % 256);
                    fields.data = SignBitmap::page(*bytes, k, pageSize);
                    const LinkResult sent = sendRecord(fields, i, k, pages);
                    if (!sent)
                        return sent;
                }
            }
            t.setProgress(100);
            // The end marker goes only after every item was acknowledged.
            t.write(CommandFrame::kEnd, true);
            return LinkResult::ok();
        },
        SignLink::Report::Outcome);
}
