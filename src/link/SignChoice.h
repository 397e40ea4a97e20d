#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DeviceList;

// The choice of the signs a program goes to: the ticks of the choice list
// with the rule that keeps only signs of one class together, the
// synchronisation question, and the results the transfer reads.
class SignChoice
{
public:
    struct Item
    {
        QString serial;
        bool ticked = false;
    };

    // The check list, sorted, and its selected row.
    QList<Item> items;
    int selected = -1;

    // Results.
    int currentClass = 3;
    QStringList targetList;
    bool smallSignTarget = false; // a chosen sign is not of class 2
    bool xdTarget = false;        // a chosen sign is of class 0
    QString masterSerial;
    bool syncPossible = false; // two or more chosen, all of one family and model
    bool syncChosen = false;
    bool cancelMark = false;
    bool chosenOnceMark = false;

    // Fills the list as the window shows it: the known signs ticked as they
    // were last chosen, or the first one when none was.
    void show(const QStringList& serials, const std::function<bool(const QString&)>& wasUsing);
    // Fills the list with the signs of a send being repeated from the history.
    void showForHistory(const QStringList& serials);

    // The user ticks or unticks an item (it becomes the selected one).
    void setTicked(int index, bool ticked);
    // Run after every change of a tick.
    void applyTickRule();

    // "OK": stores which signs are in use and builds the target list.
    bool confirm(bool synchronise, DeviceList* devices, QString* error = nullptr);
    // The results for these signs, as confirm() builds them from the ticks:
    // for a send whose signs are named without the window (crossctl).
    void chooseTargets(const QStringList& serials, bool synchronise);

    // The master code every target receives with A0.
    QString masterPayload() const;

    // Signs can be synchronised when there are two or more, all of one
    // family and model (the first three characters of the serial).
    static bool canSynchronise(const QStringList& serials);
    // The master of a send: the first sign when synchronisation is asked
    // for and possible, otherwise the code of no master.
    static QString masterOf(const QStringList& serials, bool synchronise);
    int tickedCount() const;

    // A single known sign is taken without asking.
    void takeSingle(const QString& serial);
};
