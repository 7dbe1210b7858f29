#pragma once

#include "store/storelog.h"

#include <exception>
#include <utility>

// The store's failure convention: run `body`; when it throws, log
// "<operation> failed: <reason>" at error level and give `neutral` instead.
// Whatever the body had begun to write is rolled back by its Transaction.
template<typename Result, typename Body>
Result guarded(const char *operation, Result neutral, Body &&body)
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception &error) {
        qCCritical(lcStore, "%s failed: %s", operation, error.what());
        return neutral;
    }
}

template<typename Body> void guarded(const char *operation, Body &&body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &error) {
        qCCritical(lcStore, "%s failed: %s", operation, error.what());
    }
}
