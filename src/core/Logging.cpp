/*
 * Defines the three categories, each showing info messages and above.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcShell, "cross.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "cross.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTranslate, "cross.translate", QtInfoMsg)
