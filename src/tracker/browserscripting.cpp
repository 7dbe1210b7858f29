#include "tracker/browserscripting.h"

#include "engine/settings.h"
#include "platform/browserdocumentsource.h"
#include "platform/ticker.h"
#include "platform/workspace.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcBrowserScripting, "org.farlook.Farlook.BrowserScripting")

namespace
{

constexpr int pollsWhileStarting = 20;
constexpr int pollIntervalMs = 250;

template<typename T> QFuture<T> readyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

} // namespace

struct BrowserScripting::Waiting {
    Browser browser;
    int polls = 0;
    std::shared_ptr<QPromise<AutomationPermission>> promise;
};

BrowserScripting::BrowserScripting(Workspace *workspace,
    std::unique_ptr<BrowserDocumentSource> documents, Ticker *pollTicker, Launcher launcher,
    QObject *parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_documents(std::move(documents))
    , m_pollTicker(pollTicker)
    , m_launcher(std::move(launcher))
{
    // One thread: look-ups run one after another and the source is never
    // shared between threads.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    if (m_pollTicker) {
        connect(m_pollTicker, &Ticker::ticked, this, [this] {
            if (!m_waiting)
                return;
            ++m_waiting->polls;
            if (runningPid(m_waiting->browser) || m_waiting->polls >= pollsWhileStarting)
                finishWaiting();
        });
    }
}

BrowserScripting::~BrowserScripting()
{
    if (m_waiting) {
        m_waiting->promise->addResult(AutomationPermission::notDetermined);
        m_waiting->promise->finish();
    }
    m_worker.waitForDone();
}

std::optional<QString> BrowserScripting::domain(const QString &from)
{
    // Tolerant: browsers hand over addresses with |, {, }, ^ or " left as
    // typed in the path or query (dashboards, wikis, trackers), which a
    // strict parse refuses whole; only the scheme and the host matter here.
    const QUrl url(from.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    // "www." alone would otherwise become a nameless row.
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

QString BrowserScripting::consentKey(Browser browser)
{
    return QStringLiteral("websiteStatsConsent.") + browser.rawValue();
}

std::optional<bool> BrowserScripting::storedConsent(Browser browser)
{
    const std::optional<QString> stored = Settings::stringValue(consentKey(browser));
    if (stored == QLatin1String("granted"))
        return true;
    if (stored == QLatin1String("denied"))
        return false;
    return std::nullopt;
}

std::optional<qint64> BrowserScripting::runningPid(Browser browser) const
{
    if (!m_workspace)
        return std::nullopt;
    for (const RunningApp &app : m_workspace->runningApplications()) {
        if (app.pid > 0 && Browser::matching(app.bundleIdentifier) == browser)
            return app.pid;
    }
    return std::nullopt;
}

QFuture<AutomationPermission> BrowserScripting::determinePermission(Browser browser)
{
    // Settings and the workspace belong to this thread; the installed check
    // and the accessibility bus are asked on the worker.
    const std::optional<qint64> pid = runningPid(browser);
    const std::optional<bool> consent = storedConsent(browser);
    auto documents = m_documents;
    return QtConcurrent::run(&m_worker, [browser, pid, consent, documents] {
        if (!browser.isInstalled())
            return AutomationPermission::notInstalled;
        if (!pid)
            return AutomationPermission::notRunning;
        if (consent == false)
            return AutomationPermission::denied;
        if (consent != true)
            return AutomationPermission::notDetermined;
        if (!documents->exposesTree({*pid, browser.documentUrlAttribute()}))
            return AutomationPermission::notDetermined;
        return AutomationPermission::granted;
    });
}

QFuture<AutomationPermission> BrowserScripting::openAndRequestPermission(
    Browser browser, bool consented)
{
    Settings::setValue(
        consentKey(browser), consented ? QStringLiteral("granted") : QStringLiteral("denied"));
    if (!consented)
        return determinePermission(browser);

    auto documents = m_documents;
    m_worker.start([documents] {
        if (documents->accessibilityEnabled() != true)
            documents->setAccessibilityEnabled(true);
    });

    if (runningPid(browser) || !browser.isInstalled() || !m_pollTicker)
        return determinePermission(browser);

    if (!m_launcher(browser))
        qCInfo(lcBrowserScripting) << "could not start" << browser.displayName();
    if (m_waiting)
        finishWaiting();
    m_waiting = std::make_unique<Waiting>(
        Waiting {browser, 0, std::make_shared<QPromise<AutomationPermission>>()});
    m_waiting->promise->start();
    m_pollTicker->start(pollIntervalMs);
    return m_waiting->promise->future();
}

void BrowserScripting::finishWaiting()
{
    std::unique_ptr<Waiting> waiting = std::move(m_waiting);
    m_pollTicker->stop();
    auto promise = waiting->promise;
    determinePermission(waiting->browser).then(this, [promise](AutomationPermission permission) {
        promise->addResult(permission);
        promise->finish();
    });
}

QFuture<std::optional<QString>> BrowserScripting::frontmostDomain(Browser browser, qint64 pid)
{
    if (storedConsent(browser) != true || pid <= 0 || browser.documentUrlAttribute().isEmpty())
        return readyFuture<std::optional<QString>>(std::nullopt);
    auto documents = m_documents;
    const BrowserProcess process {pid, browser.documentUrlAttribute()};
    return QtConcurrent::run(&m_worker, [documents, process]() -> std::optional<QString> {
        const std::optional<QString> url = documents->frontDocumentUrl(process);
        if (!url)
            return std::nullopt;
        return domain(*url);
    });
}

bool BrowserScripting::launchInBackground(Browser browser)
{
    for (const QString &executable : browser.executables()) {
        const QString path = QStandardPaths::findExecutable(executable);
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    const QString flatpak = QStandardPaths::findExecutable(QStringLiteral("flatpak"));
    if (flatpak.isEmpty())
        return false;
    for (const QString &desktopId : browser.desktopIds()) {
        // Flatpak ids are reverse-DNS names; a native id such as "chromium" is not one.
        if (desktopId.count(QLatin1Char('.')) < 2)
            continue;
        const QString entry = desktopId + QStringLiteral(".desktop");
        if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty())
            return QProcess::startDetached(flatpak, {QStringLiteral("run"), desktopId});
    }
    return false;
}
