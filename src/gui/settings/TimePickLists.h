#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QMenu;
class QWidget;

// The pop-up lists that fill the two-digit time fields of the settings
// windows. A left press in a field opens its list: the digits of the
// field's name choose it, odd numbers the hours, even numbers the minutes.
// The fields take no typing: times are picked, and the windows' ordering
// rules correct each pick.
class TimePickLists : public QObject
{
    Q_OBJECT
public:
    explicit TimePickLists(QWidget* window);

    // A list named `name` ("pm1") with the entries "00".."23", or "00", "05" .. "55".
    QMenu* addHourList(const QString& name);
    QMenu* addMinuteList(const QString& name);
    void addField(QLineEdit* field, QMenu* hours, QMenu* minutes);

    // The digits at the end of a control's name: "Edit12" gives 12.
    static int numberOf(const QObject* control);

Q_SIGNALS:
    void picked(QLineEdit* field, int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* addList(const QString& name, int last, int step);
    void open(QLineEdit* field);

    QWidget* m_window;
    QPointer<QLineEdit> m_field; // the field whose list is open
};
