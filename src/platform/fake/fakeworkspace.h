#pragma once

#include "platform/workspace.h"

// A workspace whose apps a test sets by hand.
class FakeWorkspace final : public Workspace
{
    Q_OBJECT
public:
    using Workspace::Workspace;

    std::optional<RunningApp> frontmostApplication() const override { return m_frontmost; }
    QList<RunningApp> runningApplications() const override { return m_running; }

    void setFrontmost(std::optional<RunningApp> app) { m_frontmost = std::move(app); }
    void setRunning(QList<RunningApp> apps) { m_running = std::move(apps); }

private:
    std::optional<RunningApp> m_frontmost;
    QList<RunningApp> m_running;
};
