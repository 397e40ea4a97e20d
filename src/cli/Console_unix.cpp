#include "Console.h"

#include <unistd.h>

bool Console::isTerminal(std::FILE* stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

// A terminal here reads the UTF-8 bytes crossctl writes.
bool Console::takesText(std::FILE*)
{
    return false;
}

bool Console::writeText(std::FILE*, QStringView)
{
    return false;
}

void Console::useUtf8()
{
}
