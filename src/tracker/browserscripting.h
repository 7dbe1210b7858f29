#pragma once

#include <QString>

#include <optional>

// Reading the front tab of a supported browser, and the consent to do so.
class BrowserScripting
{
public:
    // The website a page address belongs to: the lower-case host of an http(s)
    // address, with one leading "www." removed. Port, path, query, fragment and
    // user information are dropped. Anything else (file:, about:, data:, no
    // host, not an address) gives none. Internationalised hosts come out in one
    // form whichever way the browser spelled them (Unicode where Qt's IDN
    // policy allows it, ACE otherwise), so one site never splits into two rows.
    static std::optional<QString> domain(const QString &from);
};
