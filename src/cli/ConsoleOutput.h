#pragma once

#include <QIODevice>
#include <QStringDecoder>
#include <cstdio>

// Where crossctl's text streams write: UTF-8 bytes to files and pipes, and
// characters to a console that would misread the bytes (Windows).
class ConsoleOutput : public QIODevice
{
    Q_OBJECT
public:
    explicit ConsoleOutput(std::FILE* stream, QObject* parent = nullptr);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::FILE* m_stream;
    bool m_text;
    // Holds a character whose bytes came in two writes.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};
