#include "Console.h"

#include <io.h>
#include <qt_windows.h>

namespace {

HANDLE handleOf(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
}

} // namespace

bool Console::isTerminal(std::FILE* stream)
{
    // _isatty says yes for every character device, NUL too: a console also has a mode.
    DWORD mode = 0;
    return ::_isatty(::_fileno(stream)) != 0 && ::GetConsoleMode(handleOf(stream), &mode);
}

bool Console::takesText(std::FILE* stream)
{
    return isTerminal(stream);
}

bool Console::writeText(std::FILE* stream, QStringView text)
{
    std::fflush(stream); // what went out as bytes before stays before
    const HANDLE console = handleOf(stream);
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 8192));
        if (!::WriteConsoleW(console, characters, chunk, &written, nullptr) || written == 0)
            return false;
        characters += written;
        left -= qsizetype(written);
    }
    return true;
}

void Console::useUtf8()
{
    ::SetConsoleOutputCP(CP_UTF8);
}
