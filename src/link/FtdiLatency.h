#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The latency timer of an FTDI USB adapter on Windows: how long the adapter
// holds what it receives before passing it on (16 ms out of the box). Every
// answer of a send waits that long, and Windows offers no call to lower it
// from a program: the technician sets it in the adapter's properties. The
// driver keeps it in the registry, in the device parameters of the adapter,
// beside the COM name the adapter was given.
class FtdiLatency
{
public:
    // The part of HKEY_LOCAL_MACHINE read; tests put a fake in.
    class Registry
    {
    public:
        virtual ~Registry() = default;
        virtual QStringList subKeys(const QString& key) const = 0;
        // A text value (REG_SZ); nothing when missing or of another type.
        virtual std::optional<QString> text(const QString& key, const QString& name) const = 0;
        // A number value (REG_DWORD); nothing when missing or of another type.
        virtual std::optional<quint32> number(const QString& key, const QString& name) const = 0;
    };

    // Above this the window shows the hint.
    static constexpr int kHighestGoodMs = 2;
    // Where the FTDI driver lists its adapters, one key per device.
    static const QString kDevicesKey;

    // Windows' registry; elsewhere one that holds nothing.
    static const Registry& systemRegistry();

    explicit FtdiLatency(const Registry& registry = systemRegistry());

    // The timer in milliseconds of the FTDI adapter that is port (COM12,
    // \\.\COM12); nothing when no FTDI adapter has that name or its timer
    // cannot be read.
    std::optional<int> timerOf(const QString& port) const;
    // The timer of the adapter that is port when the technician should lower
    // it (above kHighestGoodMs); nothing otherwise.
    std::optional<int> timerToLower(const QString& port) const;

private:
    const Registry& m_registry;
};
