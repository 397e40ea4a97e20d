#pragma once

#include <cstdio>

// The terminal crossctl writes to and reads from, on Linux and in Windows' console.
class Console
{
public:
    // Whether stream is a terminal a person reads (the progress line, the questions).
    static bool isTerminal(std::FILE* stream);
    // crossctl writes UTF-8; Windows' console shows its own code page unless told.
    static void useUtf8();
};
