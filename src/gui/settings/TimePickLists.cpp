/*
 * Turns line edits into pick-only time fields. Each field stores its hour and minute menus in
 * dynamic properties, and the event filter swallows typing and opens the matching menu on a left
 * click. Choosing an entry emits picked() with the field that last opened a menu, held in m_field,
 * because the menus are shared. numberOf() reads the trailing digits of an object name: odd
 * numbers get the hour menu, and even ones get the minute menu.
 */
#include "TimePickLists.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The property names under which addField() stores the menus on each field.
const char* const kHours = "crossHourList";
const char* const kMinutes = "crossMinuteList";

} // namespace

TimePickLists::TimePickLists(QWidget* window)
    : QObject(window)
    , m_window(window)
{
}

QMenu* TimePickLists::addHourList(const QString& name)
{
    // From 0 to 23 in steps of 1, which gives 24 entries.
    return addList(name, 23, 1);
}

QMenu* TimePickLists::addMinuteList(const QString& name)
{
    // From 0 to 55 in steps of 5, which gives 12 entries: 00, 05, up to 55.
    return addList(name, 55, 5);
}

QMenu* TimePickLists::addList(const QString& name, int last, int step)
{
    auto* menu = new QMenu(m_window);
    menu->setObjectName(name);
    menu->setProperty("crossLiteral", true);
    for (int value = 0; value <= last; value += step) {
        QAction* action = menu->addAction(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
        action->setData(value);
        // The value is captured, but m_field is read at trigger time, so the answer goes to the
        // field that opened the menu last; with no field yet, nothing is emitted.
        connect(action, &QAction::triggered, this, [this, menu, value] {
            menu->hide();
            if (m_field)
                Q_EMIT picked(m_field, value);
        });
    }
    return menu;
}

void TimePickLists::addField(QLineEdit* field, QMenu* hours, QMenu* minutes)
{
    field->setProperty("crossLiteral", true);
    // Stored as a QObject* in a QVariant so that open() can take it back with value<QObject*>()
    // and qobject_cast.
    field->setProperty(kHours, QVariant::fromValue(static_cast<QObject*>(hours)));
    field->setProperty(kMinutes, QVariant::fromValue(static_cast<QObject*>(minutes)));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
    field->setFixedWidth(34);
    field->installEventFilter(this);
}

int TimePickLists::numberOf(const QObject* control)
{
    const QString name = control->objectName();
    int start = int(name.size());
    // For example, "Edit3" gives 3, while a name without trailing digits gives an empty suffix and
    // so 0.
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    return name.mid(start).toInt();
}

bool TimePickLists::eventFilter(QObject* watched, QEvent* event)
{
    // Only line edits are filtered; events of other watched objects pass through.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        // Typed characters are dropped before the field sees them; moving
        // on and leaving the window still work.
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape;
    }
    // Input-method text is swallowed too, so composed characters cannot reach the field.
    case QEvent::InputMethod:
        return true;
    case QEvent::MouseButtonPress:
        // Only a left click on an enabled field opens a menu, and the press is consumed so the
        // field itself never handles it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && field->isEnabled()) {
            field->setFocus(Qt::MouseFocusReason);
            open(field);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TimePickLists::open(QLineEdit* field)
{
    // For example, Edit1 and Edit3 open the hour list, and Edit2 and Edit4 open the minute list.
    const bool hour = numberOf(field) % 2 == 1;
    auto* menu = qobject_cast<QMenu*>(field->property(hour ? kHours : kMinutes).value<QObject*>());
    // A field added without a menu of that kind opens nothing and leaves m_field unchanged.
    if (!menu)
        return;
    m_field = field;
    // Beside the field: the window's left edge plus the field's position,
    // 60 pixels to the left; the minutes 200 pixels lower than the hours.
    const QPoint inWindow = field->mapTo(m_window, QPoint(0, 0));
    const int x = m_window->x() + inWindow.x() - 60;
    const int y = field->mapToGlobal(QPoint(0, 0)).y() + (hour ? 0 : 200);
    menu->popup(QPoint(x, y));
}
