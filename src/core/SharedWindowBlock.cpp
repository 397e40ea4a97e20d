#include "SharedWindowBlock.h"

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

constexpr quint32 kSize = sizeof(quint32);

} // namespace
#endif

const wchar_t* SharedWindowBlock::name()
{
    return L"{ABCF49888-AF80-4FDE-8757-51D5AEB9889F}";
}

SharedWindowBlock::~SharedWindowBlock()
{
#ifdef Q_OS_WIN
    if (m_view) {
        // A later instance that runs beside this one keeps the block: it must
        // not name a window that is gone.
        if (m_stored != 0 && *m_view == m_stored)
            *m_view = 0;
        UnmapViewOfFile(const_cast<quint32*>(m_view));
    }
    if (m_mapping)
        CloseHandle(m_mapping);
#endif
}

bool SharedWindowBlock::open()
{
#ifdef Q_OS_WIN
    if (m_view)
        return true;
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name());
    if (!mapping) {
        // A new block of the paging file starts zeroed: it holds 0 until the first instance stores.
        mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSize, name());
    }
    if (!mapping)
        return false;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kSize);
    if (!view) {
        CloseHandle(mapping);
        return false;
    }
    m_mapping = mapping;
    m_view = static_cast<volatile quint32*>(view);
    return true;
#else
    return false;
#endif
}

quint32 SharedWindowBlock::handle() const
{
    return m_view ? *m_view : 0;
}

void SharedWindowBlock::store(quint32 handle)
{
    if (!m_view)
        return;
    *m_view = handle;
    m_stored = handle;
}

quint32 SharedWindowBlock::runningEditor()
{
#ifdef Q_OS_WIN
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name());
    if (!mapping)
        return 0;
    quint32 handle = 0;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kSize)) {
        handle = *static_cast<const volatile quint32*>(view);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return handle;
#else
    return 0;
#endif
}
