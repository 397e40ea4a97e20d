/*
 * Holds the sign choice list and the targets a transfer reads. Every tick change goes through
 * applyTickRule(), which keeps only signs of the selected row's class ticked, ticks the first item
 * when none is left, and recomputes the master serial and whether synchronisation is possible.
 * confirm() writes each sign's in-use flag and calls chooseTargets(), which fills targetList and
 * the class flags that masterPayload() and the transfer read.
 */
#include "SignChoice.h"

#include "DeviceList.h"
#include "SerialNumber.h"
#include "SignClass.h"

#include <algorithm>

void SignChoice::show(const QStringList& serials, const std::function<bool(const QString&)>& wasUsing)
{
    QStringList sorted = serials;
    std::sort(sorted.begin(), sorted.end());
    items.clear();
    for (const QString& serial : std::as_const(sorted))
        items.append({serial, false});
    // Class 3 before the first tick makes applyTickRule() treat the first sign's class as a
    // change, ticking all signs of that class; with one item the rule returns at once.
    currentClass = 3;
    if (items.isEmpty())
        return;

    items[0].ticked = true;
    selected = 0;
    applyTickRule();

    bool anyUsing = false;
    // Each stored sign is ticked through the rule, so a stored sign of another class unticks
    // earlier ones: the class of the last stored sign in sorted order wins.
    for (int i = 0; i < items.size(); ++i) {
        if (wasUsing(items.at(i).serial)) {
            anyUsing = true;
            items[i].ticked = true;
            selected = i;
            applyTickRule();
        }
    }
    // Second pass: every tick as it was stored.
    for (int i = 0; i < items.size(); ++i) {
        const bool stored = wasUsing(items.at(i).serial);
        if (items.at(i).ticked != stored) {
            items[i].ticked = stored;
            selected = i;
            applyTickRule();
        }
    }
    const auto firstTicked = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.ticked; });
    if (firstTicked != items.end()) {
        selected = int(firstTicked - items.begin());
        applyTickRule();
    }
    // With no stored sign the first item ends ticked, as the window shows it.
    if (!anyUsing) {
        items[0].ticked = true;
        selected = 0;
        applyTickRule();
    }
}

void SignChoice::showForHistory(const QStringList& serials)
{
    items.clear();
    for (const QString& serial : serials)
        items.append({serial, false});
    currentClass = 3;
    targetList.clear();
    if (items.isEmpty())
        return;
    items[0].ticked = true;
    selected = 0;
    applyTickRule();
}

void SignChoice::setTicked(int index, bool ticked)
{
    if (index < 0 || index >= items.size())
        return;
    items[index].ticked = ticked;
    selected = index;
    applyTickRule();
}

int SignChoice::tickedCount() const
{
    return int(std::count_if(items.begin(), items.end(), [](const Item& item) { return item.ticked; }));
}

void SignChoice::applyTickRule()
{
    if (items.size() <= 1 || selected < 0 || selected >= items.size())
        return;
    const int selectedClass = SignClass::of(items.at(selected).serial);
    if (selectedClass == currentClass) {
        if (tickedCount() == 0) {
            items[0].ticked = true;
            currentClass = SignClass::of(items.at(0).serial);
        }
    } else {
        // Signs of different classes are never chosen together.
        currentClass = selectedClass;
        for (Item& item : items)
            item.ticked = SignClass::of(item.serial) == selectedClass;
    }

    QStringList ticked;
    for (const Item& item : std::as_const(items)) {
        if (item.ticked)
            ticked << item.serial;
    }
    // Empty when nothing is ticked. Example: ticked XA010-0006 and XA010-0007 give master
    // XA010-0006 and syncPossible true.
    masterSerial = ticked.value(0);
    syncPossible = canSynchronise(ticked);
    syncChosen = false; // the question starts at "no" after every change
}

bool SignChoice::confirm(bool synchronise, DeviceList* devices, QString* error)
{
    bool stored = true;
    QStringList ticked;
    for (const Item& item : std::as_const(items)) {
        // Every sign is still tried and the targets still built when a store fails; false then
        // reports it.
        if (devices && !devices->setUsing(item.serial, item.ticked, error))
            stored = false;
        if (item.ticked)
            ticked << item.serial;
    }
    chooseTargets(ticked, synchronise);
    cancelMark = false;
    return stored;
}

void SignChoice::chooseTargets(const QStringList& serials, bool synchronise)
{
    syncChosen = synchronise;
    smallSignTarget = false;
    xdTarget = false;
    targetList.clear();
    for (const QString& serial : serials) {
        // currentClass ends as the last serial's class, unchanged for an empty list. Example: XB0…
        // and XC1… give smallSignTarget true, xdTarget false.
        currentClass = SignClass::of(serial);
        targetList.append(serial);
        smallSignTarget = smallSignTarget || currentClass != 2;
        xdTarget = xdTarget || currentClass == 0;
    }
}

QString SignChoice::masterPayload() const
{
    return masterOf(targetList, syncChosen);
}

bool SignChoice::canSynchronise(const QStringList& serials)
{
    if (serials.size() < 2)
        return false;
    // Example: XA010-0006 with XA010-0007 can be synchronised; with XA110-0001 it cannot, as XA0
    // differs from XA1.
    const QString family = serials.first().left(3);
    return std::all_of(serials.begin(), serials.end(), [&](const QString& serial) { return serial.left(3) == family; });
}

QString SignChoice::masterOf(const QStringList& serials, bool synchronise)
{
    return synchronise && canSynchronise(serials) ? serials.first() : QString(SerialNumber::kNoMaster);
}

void SignChoice::takeSingle(const QString& serial)
{
    targetList = {serial};
    currentClass = SignClass::of(serial);
    smallSignTarget = currentClass != 2;
    xdTarget = currentClass == 0;
}
