/*
 * A list model over the installed browsers, where each row's roles are computed on read from
 * rowState(). rowState() merges the cached permission, the cached switch, the consent stored by
 * BrowserScripting and the state of the one running request. Permissions arrive asynchronously
 * through continueOn() and land in setPermission(), which signals only the row that changed. A
 * request runs in this order: request() shows the consent step, answerConsent() or cancelConsent()
 * closes it, and endRequest() clears it. While following, the engine's nowChanged tick drives
 * periodic looks through follow().
 */
#include "settings/websitestatisticspanemodel.h"

#include "config/settings.h"
#include "engine/breakengine.h"
#include "platform/continueon.h"
#include "tracker/browserscripting.h"

WebsiteStatisticsPaneModel::WebsiteStatisticsPaneModel(
    BrowserScripting *scripting, BreakEngine *engine, QObject *parent)
    : QAbstractListModel(parent)
    , m_scripting(scripting)
    , m_engine(engine)
{
}

QString WebsiteStatisticsPaneModel::statusText(const WebsiteRowState &row)
{
    using Request = WebsiteRowState::Request;
    const AutomationPermission permission = row.permission;
    // consent is optional, so a missing answer and a stored no both count as not consented here.
    const bool consented = row.consent == true;
    // The yes is stored the moment it is given: from then on the row says
    // what happens to the browser, not what would happen on allowing it.
    if (row.request == Request::opening) {
        return permission == AutomationPermission::notRunning
            ? QStringLiteral("Allowed \u2014 opening it in the background\u2026")
            : QStringLiteral("Allowed \u2014 waiting for the browser to share its tabs");
    }
    // Switched off, nothing is read, whatever was allowed.
    if (!row.enabled && consented && permission != AutomationPermission::notInstalled)
        return QStringLiteral("Off \u2014 nothing is read");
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
    // Reached only for a value outside the listed enumerators.
    return {};
}

bool WebsiteStatisticsPaneModel::statusWarns(const WebsiteRowState &row)
{
    if (row.request == WebsiteRowState::Request::opening)
        return false;
    // A switched-off row warns only on a refusal; "could not be opened" warns only while the
    // switch is on.
    if (!row.enabled)
        return row.permission == AutomationPermission::denied;
    return row.permission == AutomationPermission::denied
        || row.permission == AutomationPermission::couldNotStart;
}

QString WebsiteStatisticsPaneModel::actionLabel(const WebsiteRowState &row)
{
    using Request = WebsiteRowState::Request;
    if (!row.enabled || row.request == Request::opening)
        return {};
    const bool asking = row.request == Request::asking;
    // Once a yes is stored, a browser that is closed or not yet determined has nothing left to
    // ask, so the row offers no action.
    if (row.consent == true && !asking
        && (row.permission == AutomationPermission::notRunning
            || row.permission == AutomationPermission::notDetermined))
        return {};
    switch (row.permission) {
    case AutomationPermission::denied:
        return asking ? QStringLiteral("Asking\u2026") : QStringLiteral("Ask Again\u2026");
    case AutomationPermission::notDetermined:
    case AutomationPermission::notRunning:
        return asking ? QStringLiteral("Asking\u2026") : QStringLiteral("Allow\u2026");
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
    // Rejects indexes from other models and any row out of range before at() is used.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Browser browser = m_installed.at(index.row());
    const WebsiteRowState state = rowState(browser);
    switch (role) {
    case browserRole:
        return browser.rawValue();
    case nameRole:
    case Qt::DisplayRole:
        return browser.displayName();
    case enabledRole:
        return state.enabled;
    case permissionRole:
        return rawValue(state.permission);
    case statusRole:
        return statusText(state);
    case statusWarnsRole:
        return statusWarns(state);
    case actionLabelRole:
        return actionLabel(state);
    case actionEnabledRole:
        // This role is the same for every row (false while any request runs), which is why request
        // changes refresh all rows.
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
    // A browser that has not answered yet reads as notDetermined; setPermission() uses contains()
    // to tell this default apart from a stored answer.
    return m_permissions.value(browser.value(), AutomationPermission::notDetermined);
}

bool WebsiteStatisticsPaneModel::isEnabled(Browser browser) const
{
    return m_enabled.value(browser.value(), false);
}

WebsiteRowState WebsiteStatisticsPaneModel::rowState(Browser browser) const
{
    using Request = WebsiteRowState::Request;
    // An empty m_requesting equals no browser, so with no request every row reads none. The
    // requested row reads asking while the step shows and opening after the answer.
    const Request request = m_requesting != browser ? Request::none
        : m_consentPending                          ? Request::asking
                                                    : Request::opening;
    return {
        permission(browser), isEnabled(browser), BrowserScripting::storedConsent(browser), request};
}

void WebsiteStatisticsPaneModel::setFollowing(bool following)
{
    if (m_following == following)
        return;
    m_following = following;
    // Restarting the count means the first look comes a full followEverySeconds ticks after
    // following begins.
    m_ticksSinceLook = 0;
    // The early return on an unchanged value keeps connect and disconnect paired, so the slot is
    // never connected twice.
    if (m_engine) {
        if (following)
            connect(m_engine, &BreakEngine::nowChanged, this, &WebsiteStatisticsPaneModel::follow);
        else
            disconnect(
                m_engine, &BreakEngine::nowChanged, this, &WebsiteStatisticsPaneModel::follow);
    }
    Q_EMIT followingChanged();
}

void WebsiteStatisticsPaneModel::follow()
{
    // A look still out (a slow accessibility bus) is not piled onto.
    if (++m_ticksSinceLook < followEverySeconds || m_looksOut > 0)
        return;
    m_ticksSinceLook = 0;
    lookAgain(true);
}

void WebsiteStatisticsPaneModel::lookAgain(bool following)
{
    if (!m_scripting)
        return;
    // One worker answers in order, so a look that crossed a request's answer
    // is older than it and lands first.
    for (const Browser &browser : std::as_const(m_installed)) {
        // Each browser adds one outstanding look, and its answer takes it away again; isLooking()
        // and follow() read this count.
        ++m_looksOut;
        continueOn(this, m_scripting->determinePermission(browser),
            [this, browser, following](AutomationPermission state) {
                --m_looksOut;
                // While shown, "could not be opened" stands until the browser runs.
                const bool stands = following
                    && permission(browser) == AutomationPermission::couldNotStart
                    && state == AutomationPermission::notRunning;
                setPermission(browser, stands ? AutomationPermission::couldNotStart : state);
            });
    }
}

void WebsiteStatisticsPaneModel::reload()
{
    QList<Browser> installed;
    // Rows take the order of Browser::allCases(), keeping only installed browsers.
    for (const Browser &browser : Browser::allCases()) {
        if (browser.isInstalled())
            installed.append(browser);
    }
    const bool had = hasBrowsers();
    beginResetModel();
    m_installed = installed;
    // An absent key reads as off. Entries for browsers no longer installed stay in m_enabled.
    for (const Browser &browser : m_installed) {
        m_enabled.insert(browser.value(),
            Settings::contains(browser.settingsKey()) && Settings::value(browser.settingsKey()));
    }
    endResetModel();
    // Signalled only when the list goes from empty to non-empty, or back.
    if (had != hasBrowsers())
        Q_EMIT browsersChanged();
    // Not a following look, so a standing couldNotStart is replaced by the fresh answer.
    lookAgain(false);
}

void WebsiteStatisticsPaneModel::turn(const QString &name, bool on)
{
    const std::optional<Browser> browser = Browser::fromRawValue(name);
    if (!browser || !m_installed.contains(*browser))
        return;
    // The switch is stored before any request, so a cancelled consent step still leaves the switch
    // on.
    m_enabled.insert(browser->value(), on);
    Settings::setValue(browser->settingsKey(), on);
    refreshRows();
    // request() does nothing while another request runs, so a second switch turned on meanwhile
    // just stays unrequested.
    if (on && permission(*browser) != AutomationPermission::granted)
        request(name);
}

void WebsiteStatisticsPaneModel::request(const QString &name)
{
    const std::optional<Browser> browser = Browser::fromRawValue(name);
    if (!browser || !m_installed.contains(*browser) || m_requesting)
        return;
    m_requesting = browser;
    // Setting this flag makes rowState() report asking, which also turns the row's label to
    // "Asking…".
    m_consentPending = true;
    Q_EMIT requestChanged();
    refreshRows();
}

void WebsiteStatisticsPaneModel::answerConsent(bool allow)
{
    // Ignored unless the consent step is showing; a second answer after the step closed does
    // nothing.
    if (!m_consentPending || !m_requesting)
        return;
    m_consentPending = false;
    const Browser browser = *m_requesting;
    // Without scripting, the request ends with nothing recorded.
    if (!m_scripting) {
        Q_EMIT requestChanged();
        endRequest();
        return;
    }
    const QFuture<AutomationPermission> answer
        = m_scripting->openAndRequestPermission(browser, allow);
    // The answer is stored now: the row says so while the browser is followed.
    Q_EMIT requestChanged();
    // At this point m_requesting is still set and m_consentPending is false, so the refreshed row
    // reads opening.
    refreshRows();
    // A yes after a no: whether the browser runs was not asked while the
    // refusal stood.
    if (allow && permission(browser) == AutomationPermission::denied)
        lookAgain(false);
    // endRequest() runs before setPermission(), so the row's final refresh already sees no
    // request.
    continueOn(this, answer, [this, browser](AutomationPermission state) {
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
    // A first answer counts as a change even when it equals the notDetermined default.
    const bool changed = !m_permissions.contains(browser.value()) || permission(browser) != state;
    m_permissions.insert(browser.value(), state);
    if (changed) {
        if (const qsizetype row = m_installed.indexOf(browser); row >= 0)
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
    // Signalled for every answer, including unchanged ones, so waiters always wake.
    Q_EMIT permissionUpdated();
}

void WebsiteStatisticsPaneModel::endRequest()
{
    m_requesting.reset();
    Q_EMIT requestChanged();
    // All rows are refreshed because every row's actionEnabled depends on whether a request runs.
    refreshRows();
}

void WebsiteStatisticsPaneModel::refreshRows()
{
    // The guard is needed because an empty list would ask for index(-1).
    if (!m_installed.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_installed.size()) - 1));
}
