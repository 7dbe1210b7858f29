#pragma once

#include "tracker/browser.h"

#include <QFuture>
#include <QString>

#include <optional>

// Where the tracker gets the domain of a browser's front tab. Asking never
// blocks the caller: the answer arrives through the future, on whatever thread
// the implementation chooses; none when the browser may not be asked, has no
// window or page, or does not answer in time.
class FrontTabDomains
{
public:
    virtual ~FrontTabDomains() = default;
    virtual QFuture<std::optional<QString>> frontmostDomain(Browser browser, qint64 pid) = 0;
};
