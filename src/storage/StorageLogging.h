#pragma once

#include <QLoggingCategory>

// Program files and the history database.
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
