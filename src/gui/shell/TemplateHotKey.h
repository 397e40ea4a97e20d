#pragma once

#include <QObject>

// Ctrl+0 pressed in any window of the program, and nothing else with it.
class TemplateHotKey : public QObject
{
    Q_OBJECT
public:
    explicit TemplateHotKey(QObject* parent = nullptr);

Q_SIGNALS:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
