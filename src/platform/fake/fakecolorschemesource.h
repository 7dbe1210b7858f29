#pragma once

#include "platform/colorschemesource.h"

// A desktop preference a test sets by hand; a change is announced as a backend would.
class FakeColorSchemeSource final : public ColorSchemeSource
{
    Q_OBJECT
public:
    using ColorSchemeSource::ColorSchemeSource;

    Scheme scheme() const override { return m_scheme; }

    void setScheme(Scheme scheme)
    {
        if (scheme == m_scheme)
            return;
        m_scheme = scheme;
        emit schemeChanged();
    }

private:
    Scheme m_scheme = Scheme::NoPreference;
};
