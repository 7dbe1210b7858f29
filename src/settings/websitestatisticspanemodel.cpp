#include "settings/websitestatisticspanemodel.h"

#include "config/settings.h"
#include "platform/continueon.h"
#include "tracker/browserscripting.h"

WebsiteStatisticsPaneModel::WebsiteStatisticsPaneModel(BrowserScripting *scripting, QObject *parent)
    : QAbstractListModel(parent)
    , m_scripting(scripting)
{
}

QString WebsiteStatisticsPaneModel::statusText(AutomationPermission permission, bool consented)
{
    // After a yes, a browser that is closed or has not yet shown itself on the
    // accessibility bus needs nothing more from the person.
    if (consented && permission == AutomationPermission::notRunning)
        return QStringLiteral("Allowed \u2014 read while it runs");
    if (consented && permission == AutomationPermission::notDetermined)
        return QStringLiteral("Allowed \u2014 waiting for the browser to share its tabs");
    switch (permission) {
    case AutomationPermission::granted:
        return QStringLiteral("Allowed \u2014 reading the current domain");
    case AutomationPermission::denied:
        return QStringLiteral(
            "Not allowed \u2014 you said no; choose Ask Again\u2026 to change it");
    case AutomationPermission::notDetermined:
        return QStringLiteral("Farlook will ask you when you allow it");
    case AutomationPermission::notRunning:
        return QStringLiteral(
            "Closed \u2014 it will be opened in the background when you allow it");
    case AutomationPermission::notInstalled:
        return QStringLiteral("Not installed");
    case AutomationPermission::couldNotStart:
        return QStringLiteral(
            "Allowed, but it could not be opened \u2014 start it yourself and it will be read");
    }
    return {};
}

bool WebsiteStatisticsPaneModel::statusWarns(AutomationPermission permission)
{
    return permission == AutomationPermission::denied
        || permission == AutomationPermission::couldNotStart;
}

QString WebsiteStatisticsPaneModel::actionLabel(
    AutomationPermission permission, bool enabled, bool requestingThis, bool consented)
{
    if (!enabled)
        return {};
    if (consented && !requestingThis
        && (permission == AutomationPermission::notRunning
            || permission == AutomationPermission::notDetermined))
        return {};
    switch (permission) {
    case AutomationPermission::denied:
        return requestingThis ? QStringLiteral("Asking\u2026") : QStringLiteral("Ask Again\u2026");
    case AutomationPermission::notDetermined:
    case AutomationPermission::notRunning:
        return requestingThis ? QStringLiteral("Asking\u2026") : QStringLiteral("Allow\u2026");
    case AutomationPermission::granted:
    case AutomationPermission::notInstalled:
    case AutomationPermission::couldNotStart:
        return {};
    }
    return {};
}

int WebsiteStatisticsPaneModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_installed.size());
}

QVariant WebsiteStatisticsPaneModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Browser browser = m_installed.at(index.row());
    const AutomationPermission state = permission(browser);
    const bool on = isEnabled(browser);
    const bool consented = BrowserScripting::storedConsent(browser) == true;
    switch (role) {
    case browserRole:
        return browser.rawValue();
    case nameRole:
    case Qt::DisplayRole:
        return browser.displayName();
    case enabledRole:
        return on;
    case permissionRole:
        return rawValue(state);
    case statusRole:
        return statusText(state, consented);
    case statusWarnsRole:
        return statusWarns(state);
    case actionLabelRole:
        return actionLabel(state, on, m_requesting == browser, consented);
    case actionEnabledRole:
        return !m_requesting.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> WebsiteStatisticsPaneModel::roleNames() const
{
    return {{browserRole, "browser"}, {nameRole, "name"}, {enabledRole, "enabled"},
        {permissionRole, "permission"}, {statusRole, "status"}, {statusWarnsRole, "statusWarns"},
        {actionLabelRole, "actionLabel"}, {actionEnabledRole, "actionEnabled"}};
}

QString WebsiteStatisticsPaneModel::consentTitle() const
{
    if (!m_requesting)
        return {};
    return QStringLiteral("Let Farlook read the current website in %1?")
        .arg(m_requesting->displayName());
}

AutomationPermission WebsiteStatisticsPaneModel::permission(Browser browser) const
{
    return m_permissions.value(browser.value(), AutomationPermission::notDetermined);
}

bool WebsiteStatisticsPaneModel::isEnabled(Browser browser) const
{
    return m_enabled.value(browser.value(), false);
}

void WebsiteStatisticsPaneModel::reload()
{
    QList<Browser> installed;
    for (const Browser &browser : Browser::allCases()) {
        if (browser.isInstalled())
            installed.append(browser);
    }
    const bool had = hasBrowsers();
    beginResetModel();
    m_installed = installed;
    for (const Browser &browser : m_installed) {
        m_enabled.insert(browser.value(),
            Settings::contains(browser.settingsKey()) && Settings::value(browser.settingsKey()));
    }
    endResetModel();
    if (had != hasBrowsers())
        Q_EMIT browsersChanged();
    if (!m_scripting)
        return;
    for (const Browser &browser : m_installed) {
        continueOn(this, m_scripting->determinePermission(browser),
            [this, browser](AutomationPermission state) { setPermission(browser, state); });
    }
}

void WebsiteStatisticsPaneModel::turn(const QString &name, bool on)
{
    const std::optional<Browser> browser = Browser::fromRawValue(name);
    if (!browser || !m_installed.contains(*browser))
        return;
    m_enabled.insert(browser->value(), on);
    Settings::setValue(browser->settingsKey(), on);
    refreshRows();
    if (on && permission(*browser) != AutomationPermission::granted)
        request(name);
}

void WebsiteStatisticsPaneModel::request(const QString &name)
{
    const std::optional<Browser> browser = Browser::fromRawValue(name);
    if (!browser || !m_installed.contains(*browser) || m_requesting)
        return;
    m_requesting = browser;
    m_consentPending = true;
    Q_EMIT requestChanged();
    refreshRows();
}

void WebsiteStatisticsPaneModel::answerConsent(bool allow)
{
    if (!m_consentPending || !m_requesting)
        return;
    m_consentPending = false;
    Q_EMIT requestChanged();
    const Browser browser = *m_requesting;
    if (!m_scripting) {
        endRequest();
        return;
    }
    continueOn(this, m_scripting->openAndRequestPermission(browser, allow),
        [this, browser](AutomationPermission state) {
            endRequest();
            setPermission(browser, state);
        });
}

void WebsiteStatisticsPaneModel::cancelConsent()
{
    // Closed without an answer: nothing is recorded, the row offers "Allow…" again.
    if (!m_consentPending)
        return;
    m_consentPending = false;
    endRequest();
}

void WebsiteStatisticsPaneModel::setPermission(Browser browser, AutomationPermission state)
{
    m_permissions.insert(browser.value(), state);
    refreshRows();
    Q_EMIT permissionUpdated();
}

void WebsiteStatisticsPaneModel::endRequest()
{
    m_requesting.reset();
    Q_EMIT requestChanged();
    refreshRows();
}

void WebsiteStatisticsPaneModel::refreshRows()
{
    if (!m_installed.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_installed.size()) - 1));
}
