#pragma once

#include "VirtualSign.h"
#include "support/MemoryLink.h"

#include <QJsonObject>

// The virtual sign's firmware side answering on a memory link, in the
// test's own process and time: every byte written reaches it, and its
// answers come back on the fake clock.
struct SimulatedSign
{
    MemoryLink memory;
    VirtualSign sign;
    QList<VirtualSign::Record> records;

    explicit SimulatedSign(const QStringList& serials, const VirtualSign::Options& options = {})
        : sign(serials, options)
    {
        memory.port->onWrite = [this](const QByteArray& sinceOpen) {
            for (const VirtualSign::Answer& answer : sign.feed(sinceOpen.right(1))) {
                const QByteArray bytes = answer.bytes;
                memory.clock->schedule(20 + answer.delayMs, [this, bytes] { memory.port->feed(bytes); });
            }
            records += sign.takeRecords();
        };
    }

    SignLink& link() { return memory.link; }

    // What the sign received, one short text a record: "E1", "E2 0+1020",
    // "E7 7 980+20", "A8", with "!" when it refused a block.
    QStringList steps() const
    {
        QStringList list;
        for (const VirtualSign::Record& r : records) {
            QString step = QString::number(r.command, 16).toUpper();
            const QJsonObject& d = r.details;
            if (d.contains(QStringLiteral("animation")))
                step += QStringLiteral(" %1").arg(d.value(QStringLiteral("animation")).toInt());
            if (d.contains(QStringLiteral("offset")))
                step += QStringLiteral(" %1+%2")
                            .arg(d.value(QStringLiteral("offset")).toInteger())
                            .arg(d.value(QStringLiteral("size")).toInt());
            if (r.answer.size() > 15 && r.answer.at(0) == '\x7E' && r.answer.at(15) != 0)
                step += QLatin1Char('!');
            list << step;
        }
        return list;
    }
};
