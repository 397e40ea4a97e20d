#pragma once

#include "LinkClock.h"

#include <QList>
#include <algorithm>
#include <functional>

// Time that only moves when the link waits, running what was scheduled for
// the moments it passes: a sign's answer, a click during a transaction.
class FakeClock : public LinkClock
{
public:
    qint64 now() override { return m_now; }

    void processEvents(int maxMs) override { advance(qMax(0, maxMs)); }

    void schedule(qint64 delay, std::function<void()> action)
    {
        m_actions.append({m_now + delay, m_sequence++, std::move(action)});
    }

    // Moves time forward by ms, stopping early when stopEarly says so after an action ran.
    void advance(qint64 ms, const std::function<bool()>& stopEarly = {})
    {
        const qint64 end = m_now + ms;
        runDue();
        while (true) {
            if (stopEarly && stopEarly())
                return;
            auto next = std::min_element(m_actions.begin(), m_actions.end(), [](const auto& a, const auto& b) {
                return a.at != b.at ? a.at < b.at : a.sequence < b.sequence;
            });
            if (next == m_actions.end() || next->at > end)
                break;
            m_now = qMax(m_now, next->at);
            runDue();
        }
        m_now = qMax(m_now, end);
        runDue();
    }

private:
    struct Action
    {
        qint64 at;
        int sequence;
        std::function<void()> run;
    };

    void runDue()
    {
        for (bool ran = true; ran;) {
            ran = false;
            for (int i = 0; i < m_actions.size(); ++i) {
                if (m_actions.at(i).at <= m_now) {
                    const Action action = m_actions.takeAt(i);
                    action.run();
                    ran = true;
                    break;
                }
            }
        }
    }

    qint64 m_now = 0;
    int m_sequence = 0;
    QList<Action> m_actions;
};
