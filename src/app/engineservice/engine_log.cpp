/*
 * Defines the logging category that engine code writes its messages to.
 */
#include "app/engineservice/engine_log.h"

Q_LOGGING_CATEGORY(lcEngine, "tolvera.engine")
