#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <cstdio>

// The terminal crossctl writes to and reads from, on Linux and in Windows' console.
class Console
{
public:
    // Whether stream is a terminal a person reads (the progress line, the questions).
    static bool isTerminal(std::FILE* stream);
    // Whether text for stream goes out as characters rather than bytes: in
    // Windows' console, whose code page cannot be trusted to be UTF-8.
    static bool takesText(std::FILE* stream);
    // Writes to a stream for which takesText() holds.
    static bool writeText(std::FILE* stream, QStringView text);
    // Windows' console shows its own code page unless told, for what still goes out as bytes.
    static void useUtf8();
};
