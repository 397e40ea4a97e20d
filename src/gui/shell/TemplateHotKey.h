#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Ctrl+0, and nothing else with it: in any window of the program, and on
// Windows anywhere on the desktop, through a system-wide hot key named by the
// global atom "UserDefineHotKey". While another program holds that hot key
// the key works in the program's own windows only.
class TemplateHotKey : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit TemplateHotKey(QObject* parent = nullptr);
    ~TemplateHotKey() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void pressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    unsigned short m_atom = 0;
    int m_id = -1; // the registered hot key's number, -1 when none
};
