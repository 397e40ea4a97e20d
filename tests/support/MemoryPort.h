#pragma once

#include "SignPort.h"
#include "support/FakeClock.h"

#include <QList>
#include <functional>

// A serial port in memory: it records what is written and when, and a test
// feeds it the sign's answers.
class MemoryPort : public SignPort
{
public:
    explicit MemoryPort(FakeClock& clock)
        : m_clock(clock)
    {
    }

    // Test side.
    struct Written
    {
        char byte;
        qint64 at;
    };
    QList<Written> writes; // every byte written, one entry per write call
    QStringList openedPaths;
    int closeCount = 0;
    bool failOpen = false;
    bool healthy = true;
    // Called after every byte written with all bytes written since the port opened.
    std::function<void(const QByteArray&)> onWrite;

    void feed(const QByteArray& bytes) { m_received.append(bytes); }
    QByteArray written() const
    {
        QByteArray bytes;
        for (const Written& w : writes)
            bytes.append(w.byte);
        return bytes;
    }

    // SignPort.
    bool open(const QString& path, QString* error) override
    {
        openedPaths << path;
        if (failOpen || path.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1: no such device").arg(path);
            return false;
        }
        m_open = true;
        m_sinceOpen.clear();
        return true;
    }
    void close() override
    {
        m_open = false;
        ++closeCount;
    }
    bool isOpen() const override { return m_open; }
    void clear(bool) override { m_received.clear(); }
    bool writeByte(char byte) override
    {
        if (!m_open || !healthy)
            return false;
        writes.append({byte, m_clock.now()});
        m_sinceOpen.append(byte);
        if (onWrite)
            onWrite(m_sinceOpen);
        return true;
    }
    qint64 bytesAvailable() override { return m_received.size(); }
    QByteArray read(qint64 maxSize) override
    {
        const QByteArray bytes = m_received.left(maxSize);
        m_received.remove(0, bytes.size());
        return bytes;
    }
    // Like a real port, returns early only for bytes that arrive meanwhile:
    // with part of an answer queued, the time still passes.
    void waitForData(int ms) override
    {
        const qsizetype queued = m_received.size();
        m_clock.advance(qMax(1, ms), [this, queued] { return m_received.size() != queued || !healthy; });
    }
    bool isHealthy() const override { return healthy; }

private:
    FakeClock& m_clock;
    bool m_open = false;
    QByteArray m_received;
    QByteArray m_sinceOpen;
};
