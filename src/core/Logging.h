#pragma once

#include <QLoggingCategory>

// One category per subsystem; switch on with QT_LOGGING_RULES="cross.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
Q_DECLARE_LOGGING_CATEGORY(lcTranslate)
