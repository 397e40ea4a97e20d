/*
 * Creates a check box that ignores the mouse and never takes focus, so only code can change its
 * state.
 */
#include "LegendCheckBox.h"

#include <QCheckBox>

QCheckBox* legendCheckBox(const char* name, const QString& text, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
