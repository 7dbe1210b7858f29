#pragma once

#include <QLoggingCategory>

// The history store's log category, "org.farlook.Farlook.Store".
Q_DECLARE_LOGGING_CATEGORY(lcStore)
