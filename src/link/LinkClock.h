#pragma once

#include <QtGlobal>

// Time and the processing of window messages while a transaction waits.
// Tests inject a clock that advances by itself, so no unit test sleeps.
class LinkClock
{
public:
    virtual ~LinkClock() = default;
    virtual qint64 now() = 0; // milliseconds, monotonic
    // Processes pending events, waiting at most maxMs when there are none.
    virtual void processEvents(int maxMs) = 0;
};

// Real time; waits run the event loop, so windows stay responsive.
class SystemClock : public LinkClock
{
public:
    SystemClock();
    qint64 now() override;
    void processEvents(int maxMs) override;

private:
    qint64 m_origin;
};
