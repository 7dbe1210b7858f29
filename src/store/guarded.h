#pragma once

#include "store/sqliteconnection.h"
#include "store/storelog.h"

#include <exception>
#include <utility>

// The store's failure convention: run `body`; when it throws, log
// "<operation> failed: <reason>" and give `neutral` instead. At error level,
// but for a failure that passes (another program holds the history, a full
// disk): a warning.
// Whatever the body had begun to write is rolled back by its Transaction.
// A history that is not open yet gives `neutral` without a word: the opening
// said why, once.
template<typename Result, typename Body>
Result guarded(const char *operation, Result neutral, Body &&body)
{
    try {
        return std::forward<Body>(body)();
    } catch (const HistoryNotOpen &) {
        return neutral;
    } catch (const SqliteTransient &error) {
        qCWarning(lcStore, "%s failed: %s", operation, error.what());
        return neutral;
    } catch (const std::exception &error) {
        qCCritical(lcStore, "%s failed: %s", operation, error.what());
        return neutral;
    }
}

template<typename Body> void guarded(const char *operation, Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (const HistoryNotOpen &) {
    } catch (const SqliteTransient &error) {
        qCWarning(lcStore, "%s failed: %s", operation, error.what());
    } catch (const std::exception &error) {
        qCCritical(lcStore, "%s failed: %s", operation, error.what());
    }
}
