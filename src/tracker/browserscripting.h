#pragma once

#include "tracker/automationpermission.h"
#include "tracker/browser.h"
#include "tracker/fronttabdomains.h"

#include <QFuture>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class BrowserDocumentSource;
class KeyboardFocus;
class Ticker;
class Workspace;

// Reading the front tab of a supported browser, and the person's consent to it.
//
// The consent is asked by our own settings pane (never by a system dialog)
// and kept per browser in the settings under "websiteStatsConsent." followed
// by the browser's raw value, as "granted" or "denied". Only after a yes is the
// session's accessibility layer switched on: at that moment, and again at
// each start while any browser has a yes. Each browser becoming readable or
// unreadable is logged once per change. Browsers are read through the
// BrowserDocumentSource on one worker thread owned here, so a slow or hung
// browser never holds up the GUI thread; a browser without consent is never
// asked anything.
//
// Owned by the application; lives on the GUI thread. The destructor waits for
// a running look-up, which the source's time budget bounds.
class BrowserScripting : public QObject, public FrontTabDomains
{
    Q_OBJECT
public:
    // Starts `browser` in the background; false when it could not be started.
    using Launcher = std::function<bool(Browser browser)>;

    // `workspace` (not owned) tells which browsers run; `documents` is used
    // only on the worker thread; `pollTicker` (not owned) paces the wait for
    // a browser being started.
    BrowserScripting(Workspace *workspace, std::unique_ptr<BrowserDocumentSource> documents,
        Ticker *pollTicker, Launcher launcher = launchInBackground, QObject *parent = nullptr);
    ~BrowserScripting() override;

    // The website a page address belongs to: the lower-case host of an http(s)
    // address, with one leading "www." removed. Port, path, query, fragment and
    // user information are dropped. Anything else (file:, about:, data:, no
    // host, not an address) gives none. Internationalised hosts come out in one
    // form whichever way the browser spelled them (Unicode where Qt's IDN
    // policy allows it, ACE otherwise), so one site never splits into two rows.
    static std::optional<QString> domain(const QString &from);

    static SettingKey<QString> consentKey(Browser browser);
    // The stored answer: true granted, false denied, none never asked (or
    // anything else stored there).
    static std::optional<bool> storedConsent(Browser browser);

    // The browser's state for the settings pane, without asking the person.
    QFuture<AutomationPermission> determinePermission(Browser browser);
    // Records the person's answer from our consent step. On yes: switches the
    // session's accessibility on, starts the browser when it is not running
    // (in the background, see below), and follows it a quarter second
    // apart: its process must appear within 20 polls and it must register on
    // the accessibility bus within 60, then reports determinePermission. A
    // browser we had to start that could not be launched or never appeared
    // gives couldNotStart.
    //
    // In the background: the launch asks the window manager not to focus the
    // browser (see launchInBackground), but browsers present their first
    // window themselves and toolkits read a startup time of 0 as "now", so
    // under many window managers it still comes to the front. So while the
    // started browser is followed (up to 60 polls), the first time the
    // keyboard leaves the window that held it at the launch (where the
    // person said yes) for the browser's window, it is handed back there
    // through `keyboard`, as a pager would ask, which also raises that window
    // over the browser. Once only, and not when the person went elsewhere
    // first.
    void setKeyboardFocus(KeyboardFocus *keyboard) { m_keyboard = keyboard; }
    QFuture<AutomationPermission> openAndRequestPermission(Browser browser, bool consented);
    // The front tab's domain, for the tracker; none without consent.
    QFuture<std::optional<QString>> frontmostDomain(Browser browser, qint64 pid) override;

    // Starts the browser's executable (or its flatpak) detached, no shell. It
    // carries a startup id with the timestamp 0, which asks the window manager
    // not to focus the new window (EWMH _NET_WM_USER_TIME), and no Wayland
    // activation token, without which a compositor gives it no focus.
    static bool launchInBackground(Browser browser);
    // The environment a started browser gets: ours, with that startup id and
    // without an activation token we may have been started with.
    static QProcessEnvironment backgroundEnvironment();

private:
    std::optional<qint64> runningPid(Browser browser) const;
    void switchAccessibilityOn();
    void pollWaiting();
    void checkWaiting();
    void finishWaiting(std::optional<AutomationPermission> answer = std::nullopt);
    void guardFocus();
    void stopPollingWhenDone();

    Workspace *m_workspace;
    std::shared_ptr<BrowserDocumentSource> m_documents;
    Ticker *m_pollTicker;
    Launcher m_launcher;
    QThreadPool m_worker;

    struct Waiting;
    std::unique_ptr<Waiting> m_waiting;
    KeyboardFocus *m_keyboard = nullptr;
    struct FocusGuard;
    std::unique_ptr<FocusGuard> m_focusGuard;
    struct Readability;
    std::shared_ptr<Readability> m_readability;
};
