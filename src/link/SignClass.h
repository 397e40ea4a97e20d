#pragma once

#include <QString>

// What a serial number says about the sign's hardware.
namespace SignClass {

// 0 for the XD and XF families, 1 for XB0 and XB1, 2 for every other known
// family, 3 for a family the program does not know.
int of(const QString& serial);

// The family whose rendering and data a sign takes: XJ, XK and XG signs are
// drawn as XA, XF as XD, XH as XC.
QString familyAlias(const QString& serial);

// The program files' folder of a class: "XD", "XB", "XC", none for class 3.
QString folderOf(int signClass);

} // namespace SignClass
