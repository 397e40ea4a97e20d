/*
 * Defines the upgrade logging category, enabled from info messages up.
 */
#include "UpgradeLogging.h"

Q_LOGGING_CATEGORY(lcUpgrade, "cross.upgrade", QtInfoMsg)
