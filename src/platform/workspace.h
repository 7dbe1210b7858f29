#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One running application as the desktop sees it. `bundleIdentifier` is the
// app's desktop-entry id without ".desktop" (e.g. "firefox-esr", "zoom"),
// empty when none could be resolved; `localizedName` is the entry's Name=,
// empty when unknown.
struct RunningApp {
    QString bundleIdentifier;
    QString localizedName;
    qint64 pid = 0;

    bool operator==(const RunningApp &) const = default;
};

// The running applications and which one is in front. One resolver of app
// identity serves the tracker, smart pause, categories and the running-apps
// list. Synchronous and cheap enough to be asked on every one-second tick.
class Workspace : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // The application owning the active window, if any.
    virtual std::optional<RunningApp> frontmostApplication() const = 0;
    // The user's running applications, in a stable order (oldest first).
    virtual QList<RunningApp> runningApplications() const = 0;
};
