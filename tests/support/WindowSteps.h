#pragma once

#include <QDebug>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Driving windows from a test: finding controls by name, clicking them, and
// acting inside a modal dialog's own event loop.

template <typename T> T* control(const QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning() << "no control" << name << "in" << window->objectName();
    return found;
}

inline void clickButton(const QWidget* window, const char* name)
{
    auto* button = control<QPushButton>(window, QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs `steps` once `dialog` is up (inside its modal loop, or shown later);
// a dialog the steps leave open is then closed, so no test hangs.
class WhenShown
{
public:
    WhenShown(QDialog* dialog, std::function<void()> steps, bool closeAfter = true)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, dialog, [this, dialog, steps, closeAfter] {
            if (!dialog->isVisible())
                return;
            m_timer.stop();
            ++m_runs;
            steps();
            if (closeAfter && dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    int runs() const { return m_runs; }

private:
    QTimer m_timer;
    int m_runs = 0;
};
