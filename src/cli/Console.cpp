#include "Console.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <unistd.h>
#endif

bool Console::isTerminal(std::FILE* stream)
{
#ifdef Q_OS_WIN
    // _isatty says yes for every character device, NUL too: a console also has a mode.
    const int fd = ::_fileno(stream);
    DWORD mode = 0;
    return ::_isatty(fd) != 0 && ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &mode);
#else
    return ::isatty(::fileno(stream)) == 1;
#endif
}

void Console::useUtf8()
{
#ifdef Q_OS_WIN
    ::SetConsoleOutputCP(CP_UTF8);
#endif
}
