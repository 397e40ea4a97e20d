#pragma once

#include <QString>

class QCheckBox;
class QWidget;

// A check box that explains what a state means: shows it, takes no clicks.
QCheckBox* legendCheckBox(const char* name, const QString& text, bool checked, QWidget* parent);
