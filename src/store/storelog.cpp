/*
 * Defines the history store's log category under its name.
 */
#include "store/storelog.h"

Q_LOGGING_CATEGORY(lcStore, "org.farlook.Farlook.Store")
