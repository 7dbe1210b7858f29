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
class KeyboardHandBack;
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
    // Starts `browser` in the background for a person whose last input in
    // our windows was at `userTime` (the window system's time, 0 when
    // unknown); false when it could not be started.
    using Launcher = std::function<bool(Browser browser, quint32 userTime)>;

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
    // (in the background, see launchInBackground), and follows it a quarter
    // second apart: its process must appear within 20 polls and it must
    // register on the accessibility bus within 60, then reports
    // determinePermission. A browser we had to start that could not be
    // launched or never appeared gives couldNotStart. Where the window
    // manager focuses the started browser's first window anyway, the
    // keyboard is handed back to our window once (see KeyboardHandBack).
    QFuture<AutomationPermission> openAndRequestPermission(Browser browser, bool consented);
    // Who holds the keyboard, and the time of the person's last input in our
    // windows, for a browser started in the background (not owned; may be
    // null: the keyboard is left to the window manager).
    void setKeyboardFocus(KeyboardFocus *keyboard) { m_keyboard = keyboard; }
    // The front tab's domain, for the tracker; none without consent.
    QFuture<std::optional<QString>> frontmostDomain(Browser browser, qint64 pid) override;

    // Starts the browser's executable (or its flatpak) detached, no shell,
    // as a desktop starts a program in the background: its startup id
    // carries a time just before `userTime`, the person's last input in our
    // windows, so the window manager's focus-stealing prevention keeps the
    // keyboard in the window they work in when the browser's first window
    // appears, however late. The decision is the window manager's.
    static bool launchInBackground(Browser browser, quint32 userTime);
    // The environment a started browser gets: ours, with that startup id
    // and without an activation token we may have been started with (a
    // compositor gives a window without one no focus).
    static QProcessEnvironment backgroundEnvironment(quint32 userTime);

private:
    std::optional<qint64> runningPid(Browser browser) const;
    void switchAccessibilityOn();
    void pollWaiting();
    void checkWaiting();
    void finishWaiting(std::optional<AutomationPermission> answer = std::nullopt);

    Workspace *m_workspace;
    std::shared_ptr<BrowserDocumentSource> m_documents;
    Ticker *m_pollTicker;
    Launcher m_launcher;
    QThreadPool m_worker;

    struct Waiting;
    std::unique_ptr<Waiting> m_waiting;
    KeyboardFocus *m_keyboard = nullptr;
    std::unique_ptr<KeyboardHandBack> m_handBack; // for the browser started last
    struct Readability;
    std::shared_ptr<Readability> m_readability;
};
