/*
 * Defines the settings logging category, enabled from info upward.
 */
#include "SettingsLogging.h"

Q_LOGGING_CATEGORY(lcSettings, "cross.settings", QtInfoMsg)
