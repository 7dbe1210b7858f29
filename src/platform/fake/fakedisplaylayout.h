#pragma once

#include "platform/displaylayout.h"

#include <QHash>

// A display layout a test sets by hand; counts window look-ups so tests can
// check caching.
class FakeDisplayLayout final : public DisplayLayout
{
    Q_OBJECT
public:
    using DisplayLayout::DisplayLayout;

    QList<DisplayInfo> displays() override { return m_displays; }
    QList<QRect> windowBounds(qint64 pid) override
    {
        ++m_windowLookups;
        return m_windows.value(pid);
    }

    void setDisplays(QList<DisplayInfo> displays) { m_displays = std::move(displays); }
    void setFrontWindow(qint64 pid, QRect bounds) { m_windows.insert(pid, {bounds}); }
    // The process's windows, front to back.
    void setWindows(qint64 pid, QList<QRect> bounds) { m_windows.insert(pid, std::move(bounds)); }
    void removeWindows(qint64 pid) { m_windows.remove(pid); }
    int windowLookups() const { return m_windowLookups; }

private:
    QList<DisplayInfo> m_displays;
    QHash<qint64, QList<QRect>> m_windows;
    int m_windowLookups = 0;
};
