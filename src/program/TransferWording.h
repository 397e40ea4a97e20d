#pragma once

#include "LinkResult.h"
#include "Translation.h"

#include <QString>
#include <QStringList>

struct TransferFailure;
struct TransferReport;

// How a send names its steps and tells its failures. The names are English,
// as logs, crossctl and the history carry them; the windows show each as a
// text of the language files, which wording() finds. Both are made here, so
// a name and its wording cannot drift apart.
class TransferWording
{
public:
    enum class Command {
        Synchronisation,
        Clock,
        Brightness,
        WorkingHours,
        SpecialPeriods,
        SwitchOffTime,
        SwitchOnTime,
        RandomList,
        RandomPlay,
    };
    // "clock (C1)": a settings record and its command code.
    static QString command(Command command, quint8 code);
    // "program item 3/7" or "program item 3/7, page 2/3": one item record.
    static QString itemRecord(int position, int count, int page = 0, int pages = 0);
    // "program item 3 (number 3)": the item whose record failed; without its
    // number, one whose record could not be made.
    static QString item(int position, int number = -1);
    // "item 3": an item that keeps the whole program from being sent.
    static QString refusedItem(int position);
    static QString program();
    static QString start();
    static QString port();
    static QString history();

    // The language text of a step named above; an unknown name stays as it is.
    static LocalText step(const QString& name);
    // The language text of what went wrong.
    static LocalText cause(const TransferFailure& failure);
    // Why port could not be opened; an empty key when nothing better than the system's message is known.
    static LocalText portCause(LinkResult::PortProblem problem, const QString& port);
    // The failure that tells the most: one the user can act on before one she cannot.
    static const TransferFailure* firstCause(const TransferReport& report);
    // Whether the sign was out of reach, so that moving the antenna may help.
    static bool antennaMayHelp(const TransferFailure& failure);

    // Every key step() and cause() may give, for the language files' checks.
    static QStringList keys();
};
