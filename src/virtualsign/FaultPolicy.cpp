/*
 * Decides, for each answer a virtual sign owes, whether it goes back and in what form, under one
 * configured fault. parse() turns a text into a Setting. answer() counts every owed answer in
 * m_answerable and then keeps, alters, delays or withholds it. refusesBlock() numbers distinct
 * block keys in the order they first arrive and refuses the configured one. The counters persist
 * across calls, so they run over the policy's whole life.
 */
#include "FaultPolicy.h"

#include <tuple>
#include <utility>

namespace {

QByteArray garbage()
{
    QByteArray bytes;
    // Bytes 00 through 0B.
    for (int i = 0; i < 12; ++i)
        bytes.append(char(i));
    return bytes;
}

} // namespace

FaultPolicy::FaultPolicy(const Setting& setting)
    : m_setting(setting)
{
}

bool FaultPolicy::parse(const QString& text, Setting* setting, QString* error)
{
    static const std::pair<const char*, Fault> kNames[] = {{"silent", Fault::Silent},
                                                           {"wrong-echo", Fault::WrongEcho},
                                                           {"late", Fault::Late},
                                                           {"garbage", Fault::Garbage}};
    for (const auto& [name, fault] : kNames) {
        if (text == QLatin1String(name)) {
            setting->fault = fault;
            return true;
        }
    }
    // The counted faults: drop-after may be 0 (never answers), the wrong echo comes at answer 1 or later.
    static const std::tuple<const char*, Fault, int Setting::*, int> kCounted[] = {
        {"drop-after=", Fault::DropAfter, &Setting::dropAfter, 0},
        {"wrong-echo-at=", Fault::WrongEchoAt, &Setting::wrongEchoAt, 1},
        {"fail-block=", Fault::FailBlock, &Setting::failBlock, 1}};
    // The number after the prefix must parse and meet the least value. For example, "drop-after=3"
    // sets 3, while "fail-block=0", "drop-after=-1" and "drop-after=" all fall through to the
    // error. Fields for other faults are left as they were.
    for (const auto& [prefix, fault, count, least] : kCounted) {
        const QLatin1String name(prefix);
        if (!text.startsWith(name))
            continue;
        bool ok = false;
        const int value = text.mid(name.size()).toInt(&ok);
        if (ok && value >= least) {
            setting->fault = fault;
            setting->*count = value;
            return true;
        }
    }
    *error = QStringLiteral("unknown fault \"%1\": silent, wrong-echo, late, garbage, drop-after=N, "
                            "wrong-echo-at=N or fail-block=N")
                 .arg(text);
    return false;
}

FaultPolicy::Outcome FaultPolicy::answer(const QByteArray& expected, const QByteArray& wrong, int delayMs)
{
    // The counter is raised before the switch, so the first answer is number 1. With dropAfter 2,
    // answers 1 and 2 go out and answer 3 onward are withheld. With wrongEchoAt 2, only the second
    // answer is wrong.
    ++m_answerable;
    Outcome outcome{true, expected, delayMs, {}};
    // Nothing is sent, with no bytes, zero delay and the note as the reason.
    const auto silent = [](const char* note) { return Outcome{false, {}, 0, QLatin1String(note)}; };
    switch (m_setting.fault) {
    case Fault::None:
    case Fault::FailBlock: // refused blocks are answered by the upgrade itself
        break;
    case Fault::Silent:
        return silent("fault silent");
    case Fault::DropAfter:
        if (m_answerable > m_setting.dropAfter)
            return silent("fault drop-after");
        break;
    case Fault::WrongEcho:
        outcome.bytes = wrong;
        break;
    case Fault::WrongEchoAt:
        if (m_answerable == m_setting.wrongEchoAt)
            outcome.bytes = wrong;
        break;
    case Fault::Late:
        // The fault adds to the adapter's own delay: 100 ms becomes 6100 ms.
        outcome.delayMs += kLateDelayMs;
        break;
    case Fault::Garbage:
        outcome.bytes = garbage();
        break;
    }
    return outcome;
}

bool FaultPolicy::refusesBlock(const QByteArray& key)
{
    if (m_setting.fault != Fault::FailBlock)
        return false;
    // A repeated key keeps its first position, so a retried block is refused every time. With
    // failBlock 2 and keys A, B, A, B, both Bs are refused.
    if (!m_blocks.contains(key))
        m_blocks.append(key);
    return m_blocks.indexOf(key) + 1 == m_setting.failBlock;
}
