#pragma once

#include "shell/DemoSign.h"

#include <QWidget>

class LinkLabel;
class QLabel;

// The line above Area_A that leads a first start somewhere: while no sign
// is known it says so and offers to add a sign or to try the demonstration
// sign; while only a demonstration sign left from an earlier run is known,
// it offers to start that again or to remove it.
class FirstStartBar : public QWidget
{
    Q_OBJECT
public:
    explicit FirstStartBar(QWidget* parent = nullptr);

    // Shows the line of a notice, or nothing.
    void showNotice(DemoSign::Notice notice);

    LinkLabel* addSignLink() const { return m_addSign; }
    LinkLabel* tryDemoLink() const { return m_tryDemo; }
    LinkLabel* restartDemoLink() const { return m_restartDemo; }
    LinkLabel* removeDemoLink() const { return m_removeDemo; }

Q_SIGNALS:
    void addSignRequested();
    // "try the demonstration sign" and "start it again".
    void demoRequested();
    void demoRemovalRequested();

private:
    QLabel* m_noSign;
    LinkLabel* m_addSign;
    LinkLabel* m_tryDemo;
    QLabel* m_demoStopped;
    LinkLabel* m_restartDemo;
    LinkLabel* m_removeDemo;
};
