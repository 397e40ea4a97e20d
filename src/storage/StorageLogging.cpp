/*
 * Defines the storage category, showing info and above by default.
 */
#include "StorageLogging.h"

Q_LOGGING_CATEGORY(lcStorage, "cross.storage", QtInfoMsg)
