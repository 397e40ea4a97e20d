#pragma once

#include <QtGlobal>

// The 4-byte block of shared memory that names the first editor's message
// window to later starts and to other programs: the way peers on Windows find
// the editor. Elsewhere there is no block and the home's local socket serves.
class SharedWindowBlock
{
public:
    static const wchar_t* name();

    SharedWindowBlock() = default;
    ~SharedWindowBlock();
    SharedWindowBlock(const SharedWindowBlock&) = delete;
    SharedWindowBlock& operator=(const SharedWindowBlock&) = delete;

    // Opens the block, or creates it holding 0; false when it cannot be
    // mapped, and the editor then runs without single-instance protection.
    bool open();
    bool isOpen() const { return m_view != nullptr; }
    // The handle stored, 0 when none is (window handles fit in 32 bits).
    quint32 handle() const;
    // The block keeps the handle until this instance ends.
    void store(quint32 handle);

    // The handle a running editor stored, 0 when no editor keeps the block;
    // for programs that only send to it.
    static quint32 runningEditor();

private:
    void* m_mapping = nullptr;
    volatile quint32* m_view = nullptr;
    quint32 m_stored = 0;
};
