#pragma once

// Asks a serial driver to hand received bytes over at once. A USB adapter
// with an FTDI chip holds what it receives for up to 16 ms by default (its
// latency timer), and every answer of a send waits that long; with the
// driver's low-latency flag the timer drops to 1 ms. Best effort: a driver
// without the setting (a pseudo-terminal, a plain UART) is left as it is,
// and nothing is said.
class SerialLatency
{
public:
    // The driver's flags word of an open port; tests put a fake in.
    class Driver
    {
    public:
        virtual ~Driver() = default;
        virtual bool readFlags(int fd, int* flags) = 0;
        virtual bool writeFlags(int fd, int flags) = 0;
    };

    // ASYNC_LOW_LATENCY of Linux.
    static constexpr int kLowLatencyFlag = 1 << 13;

    // The operating system's driver (TIOCGSERIAL and TIOCSSERIAL on Linux; none elsewhere).
    static Driver& systemDriver();

    explicit SerialLatency(Driver& driver = systemDriver());

    // Sets the flag on the port fd; true when the driver has it set now.
    bool lower(int fd);
    // Before the port closes: the flag as it was before lower().
    void restore();

private:
    Driver& m_driver;
    int m_fd = -1; // the port whose flag lower() set; -1 when it changed nothing
};
