/*
 * Finds the latency timer of a USB serial adapter by reading the driver's registry keys through
 * the Registry interface, so tests can supply a fake. timerOf() walks every device and instance
 * key under kDevicesKey, matches its PortName with the port by PortChoice::comName and reads
 * LatencyTimer there; timerToLower() keeps only timers above kHighestGoodMs. Outside Windows the
 * registry holds nothing, so both always give nothing.
 */
#include "FtdiLatency.h"

#include "PortChoice.h"

#ifdef Q_OS_WIN
#include <iterator>
#include <qt_windows.h>
#endif

namespace {

const QString kParameters = QStringLiteral("Device Parameters");
// A timer the driver accepts lies in 1..255 ms; anything else is not a timer.
constexpr quint32 kLongestTimerMs = 255;

#ifdef Q_OS_WIN
class WindowsRegistry : public FtdiLatency::Registry
{
public:
    // An unopenable key yields an empty list; enumeration ends at the first index that does not
    // succeed, including one whose name does not fit the 256-character buffer.
    QStringList subKeys(const QString& key) const override
    {
        QStringList names;
        const HKEY handle = open(key);
        if (!handle)
            return names;
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            // Reset each round because the call overwrites it with the length of the name read,
            // terminator excluded.
            DWORD size = DWORD(std::size(name));
            if (::RegEnumKeyExW(handle, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names << QString::fromWCharArray(name, int(size));
        }
        ::RegCloseKey(handle);
        return names;
    }

    std::optional<QString> text(const QString& key, const QString& name) const override
    {
        wchar_t data[256] = {};
        DWORD size = sizeof(data) - sizeof(wchar_t); // room for an ending the value may lack
        if (!query(key, name, REG_SZ, reinterpret_cast<BYTE*>(data), &size))
            return std::nullopt;
        // size comes back in bytes; cutting at the first NUL drops the terminator and anything
        // after it, so COM12 stored with its NUL gives COM12.
        return QString::fromWCharArray(data, int(size / sizeof(wchar_t))).section(QChar(0), 0, 0);
    }

    std::optional<quint32> number(const QString& key, const QString& name) const override
    {
        DWORD data = 0;
        DWORD size = sizeof(data);
        // A value of any other length is refused as well.
        if (!query(key, name, REG_DWORD, reinterpret_cast<BYTE*>(&data), &size) || size != sizeof(data))
            return std::nullopt;
        return quint32(data);
    }

private:
    static HKEY open(const QString& key)
    {
        HKEY handle = nullptr;
        // Read-only access below HKEY_LOCAL_MACHINE; the caller closes the handle.
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(key.utf16()), 0, KEY_READ, &handle) !=
            ERROR_SUCCESS)
            return nullptr;
        return handle;
    }

    // Opens and closes the key on every call; a value read successfully but of another type still
    // fails.
    static bool query(const QString& key, const QString& name, DWORD wanted, BYTE* data, DWORD* size)
    {
        const HKEY handle = open(key);
        if (!handle)
            return false;
        DWORD type = 0;
        const LONG status =
            ::RegQueryValueExW(handle, reinterpret_cast<const wchar_t*>(name.utf16()), nullptr, &type, data, size);
        ::RegCloseKey(handle);
        return status == ERROR_SUCCESS && type == wanted;
    }
};
using SystemRegistry = WindowsRegistry;
#else
// No registry: no adapter is an FTDI adapter of Windows' driver.
class SystemRegistry : public FtdiLatency::Registry
{
public:
    QStringList subKeys(const QString&) const override { return {}; }
    std::optional<QString> text(const QString&, const QString&) const override { return std::nullopt; }
    std::optional<quint32> number(const QString&, const QString&) const override { return std::nullopt; }
};
#endif

} // namespace

const QString FtdiLatency::kDevicesKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS");

// Built once, on first call, and shared for the program's lifetime.
const FtdiLatency::Registry& FtdiLatency::systemRegistry()
{
    static const SystemRegistry registry;
    return registry;
}

FtdiLatency::FtdiLatency(const Registry& registry)
    : m_registry(registry)
{
}

std::optional<int> FtdiLatency::timerOf(const QString& port) const
{
    const QString wanted = PortChoice::comName(port);
    if (wanted.isEmpty())
        return std::nullopt;
    // FTDIBUS\<device>\<instance>\Device Parameters; an adapter once plugged
    // elsewhere keeps an instance per place, each with its own COM name.
    for (const QString& device : m_registry.subKeys(kDevicesKey)) {
        const QString deviceKey = kDevicesKey + QLatin1Char('\\') + device;
        for (const QString& instance : m_registry.subKeys(deviceKey)) {
            const QString key = deviceKey + QLatin1Char('\\') + instance + QLatin1Char('\\') + kParameters;
            if (PortChoice::comName(m_registry.text(key, QStringLiteral("PortName")).value_or(QString())) != wanted)
                continue;
            const std::optional<quint32> timer = m_registry.number(key, QStringLiteral("LatencyTimer"));
            // The first instance with the port's name decides: a timer of 0, above 255 or
            // unreadable gives nothing without trying further instances.
            if (!timer || *timer == 0 || *timer > kLongestTimerMs)
                return std::nullopt;
            return int(*timer);
        }
    }
    return std::nullopt;
}

std::optional<int> FtdiLatency::timerToLower(const QString& port) const
{
    const std::optional<int> timer = timerOf(port);
    // With kHighestGoodMs at 2, a timer of 16 is returned and one of 2 or 1 is not.
    if (timer && *timer > kHighestGoodMs)
        return timer;
    return std::nullopt;
}
