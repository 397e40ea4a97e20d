/*
 * A write-only, unbuffered QIODevice over a C stream: bytes go out with fwrite, or are decoded
 * from UTF-8 and written as characters when the stream takes text.
 */
#include "ConsoleOutput.h"

#include "Console.h"

ConsoleOutput::ConsoleOutput(std::FILE* stream, QObject* parent)
    : QIODevice(parent)
    , m_stream(stream)
    , m_text(Console::takesText(stream))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ConsoleOutput::writeData(const char* data, qint64 size)
{
    if (m_text) {
        const QString text = m_decoder.decode(QByteArrayView(data, size));
        return Console::writeText(m_stream, text) ? size : -1;
    }
    const size_t written = std::fwrite(data, 1, size_t(size), m_stream);
    std::fflush(m_stream);
    return written == size_t(size) ? size : -1;
}
