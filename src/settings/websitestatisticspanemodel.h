#pragma once

#include "tracker/automationpermission.h"
#include "tracker/browser.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

class BrowserScripting;

// The Website Stats pane: one row per installed browser (table order) with its
// switch, its permission as a status line and the one action the row offers.
// Turning a browser on that may not be read yet opens our own consent step
// (one request at a time); the answer goes to BrowserScripting, which records
// it and reports the new permission. There is no system privacy pane on
// Linux: a refusal is changed here, with "Ask Again…". Switches write their
// keys at once; a key of a browser no longer installed is left alone.
// Main thread.
class WebsiteStatisticsPaneModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool hasBrowsers READ hasBrowsers NOTIFY browsersChanged)
    // The browser the running request is for ("" when none); while
    // `consentPending` the consent step is showing for it.
    Q_PROPERTY(QString requesting READ requesting NOTIFY requestChanged)
    Q_PROPERTY(bool consentPending READ consentPending NOTIFY requestChanged)
    Q_PROPERTY(QString consentTitle READ consentTitle NOTIFY requestChanged)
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

    // `scripting` (not owned) may be null: every browser reads as not determined.
    explicit WebsiteStatisticsPaneModel(BrowserScripting *scripting, QObject *parent = nullptr);

    // `consented`: the person said yes in our consent step.
    static QString statusText(AutomationPermission permission, bool consented = false);
    static bool statusWarns(AutomationPermission permission);
    // The row's action label for its state; empty when it has none.
    static QString actionLabel(
        AutomationPermission permission, bool enabled, bool requestingThis, bool consented = false);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool hasBrowsers() const { return !m_installed.isEmpty(); }
    QString requesting() const { return m_requesting ? m_requesting->rawValue() : QString(); }
    bool consentPending() const { return m_consentPending; }
    QString consentTitle() const;
    AutomationPermission permission(Browser browser) const;
    bool isEnabled(Browser browser) const;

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

private:
    void setPermission(Browser browser, AutomationPermission permission);
    void endRequest();
    void refreshRows();

    BrowserScripting *m_scripting;
    QList<Browser> m_installed;
    QHash<int, AutomationPermission> m_permissions; // by Browser::Case
    QHash<int, bool> m_enabled;
    std::optional<Browser> m_requesting;
    bool m_consentPending = false;
};
