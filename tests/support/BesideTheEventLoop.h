#pragma once

#include <QCoreApplication>
#include <QThread>
#include <memory>

// Runs work on a thread of its own while this thread goes on handling its
// events, as when another program sends to the editor of this test: on
// Windows a local socket's pipe takes a connection and its bytes only while
// the editor's thread runs its event loop. What work returns comes back.
template <typename Work>
auto besideTheEventLoop(Work work) -> decltype(work())
{
    decltype(work()) result{};
    const std::unique_ptr<QThread> thread(QThread::create([&result, &work] { result = work(); }));
    thread->start();
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    return result;
}
