#pragma once

#include "tracker/automationpermission.h"
#include "tracker/browser.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

class BreakEngine;
class BrowserScripting;

// What one browser's row shows, from what is true of it now.
struct WebsiteRowState {
    // Where the row's request is: none, our consent step showing for it, or
    // the person said yes and the browser is being opened and followed.
    enum class Request { none, asking, opening };

    AutomationPermission permission = AutomationPermission::notDetermined;
    bool enabled = false; // the row's switch
    std::optional<bool> consent; // the stored answer; none when never asked
    Request request = Request::none;
};

// The Website Stats pane: one row per installed browser (table order) with its
// switch, its permission as a status line and the one action the row offers.
// Turning a browser on that may not be read yet opens our own consent step
// (one request at a time); the answer goes to BrowserScripting, which records
// it and reports the new permission. There is no system privacy pane on
// Linux: a refusal is changed here, with "Ask Again…". Switches write their
// keys at once; a key of a browser no longer installed is left alone.
//
// While `following`, the rows follow the browsers (started, closed, showing
// on the accessibility bus): every followEverySeconds of the engine's
// one-second tick each browser is looked at again, without asking the person.
// The view sets it while it is on screen, so a pane nobody sees looks at
// nothing. Main thread.
class WebsiteStatisticsPaneModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool hasBrowsers READ hasBrowsers NOTIFY browsersChanged)
    // The browser the running request is for ("" when none); while
    // `consentPending` the consent step is showing for it.
    Q_PROPERTY(QString requesting READ requesting NOTIFY requestChanged)
    Q_PROPERTY(bool consentPending READ consentPending NOTIFY requestChanged)
    Q_PROPERTY(QString consentTitle READ consentTitle NOTIFY requestChanged)
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged)
public:
    enum Role {
        browserRole = Qt::UserRole + 1, // raw value, e.g. "firefox"
        nameRole,
        enabledRole,
        permissionRole, // raw value of AutomationPermission
        statusRole,
        statusWarnsRole,
        actionLabelRole, // "" when the row offers no action
        actionEnabledRole,
    };

    static constexpr int followEverySeconds = 2;

    // `scripting` (not owned) may be null: every browser reads as not
    // determined. `engine` (not owned) paces the following; null follows
    // nothing.
    explicit WebsiteStatisticsPaneModel(
        BrowserScripting *scripting, BreakEngine *engine = nullptr, QObject *parent = nullptr);

    // The row's status line: what is true of the browser now.
    static QString statusText(const WebsiteRowState &row);
    static bool statusWarns(const WebsiteRowState &row);
    // The row's action label; empty when it has none.
    static QString actionLabel(const WebsiteRowState &row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool hasBrowsers() const { return !m_installed.isEmpty(); }
    QString requesting() const { return m_requesting ? m_requesting->rawValue() : QString(); }
    bool consentPending() const { return m_consentPending; }
    QString consentTitle() const;
    AutomationPermission permission(Browser browser) const;
    bool isEnabled(Browser browser) const;
    bool following() const { return m_following; }
    // A look at the browsers has not answered yet.
    bool isLooking() const { return m_looksOut > 0; }
    void setFollowing(bool following);

    // When the pane comes into view: the installed browsers, their switches
    // and their permissions (asked without asking the person).
    Q_INVOKABLE void reload();
    // A row's switch.
    Q_INVOKABLE void turn(const QString &browser, bool on);
    // A row's action ("Allow…", "Ask Again…"): shows the consent step unless
    // a request is already running.
    Q_INVOKABLE void request(const QString &browser);
    // The consent step's answer; closing it without one: cancelConsent().
    Q_INVOKABLE void answerConsent(bool allow);
    Q_INVOKABLE void cancelConsent();

Q_SIGNALS:
    void browsersChanged();
    void requestChanged();
    // A permission arrived (tests and the QML may wait on it).
    void permissionUpdated();
    void followingChanged();

private:
    WebsiteRowState rowState(Browser browser) const;
    // Asks each installed browser's permission again, without asking the
    // person; `following`: a look while the rows follow the browsers.
    void lookAgain(bool following);
    void follow();
    void setPermission(Browser browser, AutomationPermission permission);
    void endRequest();
    void refreshRows();

    BrowserScripting *m_scripting;
    BreakEngine *m_engine;
    QList<Browser> m_installed;
    QHash<int, AutomationPermission> m_permissions; // by Browser::Case
    QHash<int, bool> m_enabled;
    std::optional<Browser> m_requesting;
    bool m_consentPending = false;
    bool m_following = false;
    int m_ticksSinceLook = 0;
    int m_looksOut = 0; // permission look-ups not yet answered
};
