#pragma once

#include <QLoggingCategory>

// Working hours, special periods, date windows and brightness.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
