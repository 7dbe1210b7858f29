#include "tracker/browserscripting.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "platform/browserdocumentsource.h"
#include "platform/continueon.h"
#include "platform/keyboardfocus.h"
#include "platform/ticker.h"
#include "platform/workspace.h"
#include "tracker/keyboardhandback.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QProcess>
#include <QPromise>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

Q_LOGGING_CATEGORY(lcBrowserScripting, "org.farlook.Farlook.BrowserScripting")

namespace
{

// A quarter second apart: up to 5 s for a started browser's process to
// appear, and up to 15 s in all for it to register on the accessibility bus
// (a browser notices the switched-on bus only after a moment).
constexpr int pollsWhileStarting = 20;
constexpr int pollsWhileRegistering = 60;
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
    bool started = false; // we launched it, so not appearing means it could not start
    int polls = 0;
    bool checking = false; // a registration check is on the worker
    std::shared_ptr<QPromise<AutomationPermission>> promise;
};

// What the log last said of each browser's front tab, so each change is said
// once: readable when an address came back, unreadable when none did. Only
// touched on the worker thread.
struct BrowserScripting::Readability {
    QHash<int, bool> readable; // by Browser::Case
};

BrowserScripting::BrowserScripting(Workspace *workspace,
    std::unique_ptr<BrowserDocumentSource> documents, Ticker *pollTicker, Launcher launcher,
    QObject *parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_documents(std::move(documents))
    , m_pollTicker(pollTicker)
    , m_launcher(std::move(launcher))
    , m_readability(std::make_shared<Readability>())
{
    // One thread: look-ups run one after another and the source is never
    // shared between threads.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    if (m_pollTicker)
        connect(m_pollTicker, &Ticker::ticked, this, &BrowserScripting::pollWaiting);
    // A desktop may switch accessibility off at each login: a consent given
    // before still needs it on.
    for (Browser browser : Browser::allCases()) {
        if (storedConsent(browser) == true) {
            switchAccessibilityOn();
            break;
        }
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

SettingKey<QString> BrowserScripting::consentKey(Browser browser)
{
    return SettingsKeys::websiteStatsConsent(browser.rawValue());
}

std::optional<bool> BrowserScripting::storedConsent(Browser browser)
{
    const QString stored = Settings::value(consentKey(browser));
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
        // A refusal stands whether the browser runs or not.
        if (consent == false)
            return AutomationPermission::denied;
        if (!pid)
            return AutomationPermission::notRunning;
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

    switchAccessibilityOn();

    if (!browser.isInstalled() || !m_pollTicker)
        return determinePermission(browser);

    const bool running = runningPid(browser).has_value();
    if (!running) {
        // Taken before the start, while the browser has no window yet.
        std::unique_ptr<KeyboardHandBack> handBack = m_keyboard && m_workspace
            ? KeyboardHandBack::watch(*m_keyboard, *m_workspace, browser)
            : nullptr;
        if (!m_launcher(browser, m_keyboard ? m_keyboard->lastInputTime() : 0)) {
            qCInfo(lcBrowserScripting) << "could not start" << browser.displayName();
            return readyFuture(AutomationPermission::couldNotStart);
        }
        m_handBack = std::move(handBack);
    }
    if (m_waiting)
        finishWaiting();
    m_waiting = std::make_unique<Waiting>(
        Waiting {browser, !running, 0, false, std::make_shared<QPromise<AutomationPermission>>()});
    m_waiting->promise->start();
    const QFuture<AutomationPermission> answer = m_waiting->promise->future();
    m_pollTicker->start(pollIntervalMs);
    checkWaiting();
    return answer;
}

void BrowserScripting::switchAccessibilityOn()
{
    auto documents = m_documents;
    m_worker.start([documents] {
        if (documents->accessibilityEnabled() != true)
            documents->setAccessibilityEnabled(true);
    });
}

// Follows a consented browser until it shows on the accessibility bus: first
// its process, then its registration there, checked on the worker.
void BrowserScripting::pollWaiting()
{
    if (!m_waiting || m_waiting->checking)
        return;
    ++m_waiting->polls;
    checkWaiting();
}

void BrowserScripting::checkWaiting()
{
    const std::optional<qint64> pid = runningPid(m_waiting->browser);
    if (!pid) {
        if (m_waiting->polls >= pollsWhileStarting)
            finishWaiting(m_waiting->started ? std::optional(AutomationPermission::couldNotStart)
                                             : std::nullopt);
        return;
    }
    m_waiting->checking = true;
    auto documents = m_documents;
    const BrowserProcess process {*pid, m_waiting->browser.documentUrlAttribute()};
    const auto promise = m_waiting->promise;
    continueOn(this,
        QtConcurrent::run(
            &m_worker, [documents, process] { return documents->exposesTree(process); }),
        [this, promise](bool registered) {
            if (!m_waiting || m_waiting->promise != promise)
                return;
            m_waiting->checking = false;
            if (registered || m_waiting->polls >= pollsWhileRegistering)
                finishWaiting();
        });
}

void BrowserScripting::finishWaiting(std::optional<AutomationPermission> answer)
{
    std::unique_ptr<Waiting> waiting = std::move(m_waiting);
    m_pollTicker->stop();
    auto promise = waiting->promise;
    if (answer) {
        qCInfo(lcBrowserScripting) << waiting->browser.displayName() << "did not start";
        promise->addResult(*answer);
        promise->finish();
        return;
    }
    continueOn(
        this, determinePermission(waiting->browser), [promise](AutomationPermission permission) {
            promise->addResult(permission);
            promise->finish();
        });
}

QFuture<std::optional<QString>> BrowserScripting::frontmostDomain(Browser browser, qint64 pid)
{
    if (storedConsent(browser) != true || pid <= 0 || browser.documentUrlAttribute().isEmpty())
        return readyFuture<std::optional<QString>>(std::nullopt);
    auto documents = m_documents;
    auto readability = m_readability;
    const BrowserProcess process {pid, browser.documentUrlAttribute()};
    return QtConcurrent::run(
        &m_worker, [documents, readability, browser, process]() -> std::optional<QString> {
            const std::optional<QString> url = documents->frontDocumentUrl(process);
            const bool readable = url.has_value();
            const auto said = readability->readable.constFind(browser.value());
            if (said == readability->readable.constEnd() || *said != readable) {
                readability->readable.insert(browser.value(), readable);
                if (readable)
                    qCInfo(lcBrowserScripting).noquote()
                        << browser.displayName() << "is readable: its front tab's address is read";
                else
                    qCInfo(lcBrowserScripting).noquote()
                        << browser.displayName()
                        << "is not readable: no front tab address on the accessibility bus";
            }
            if (!url)
                return std::nullopt;
            return domain(*url);
        });
}

QProcessEnvironment BrowserScripting::backgroundEnvironment(quint32 userTime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The toolkit stamps the browser's first window with the "_TIME" of its
    // startup id (_NET_WM_USER_TIME). Just before the person's last input in
    // our window: window managers let a window stamped as late as the
    // focused one's last input take the keyboard, and refuse an earlier one.
    const quint32 stamp = userTime > 1 ? userTime - 1 : userTime;
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"),
        QStringLiteral("farlook-%1-%2_TIME%3")
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::global()->generate())
            .arg(stamp));
    // A token handed to us at our own start would let the browser take the focus.
    environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    return environment;
}

namespace
{

bool startInBackground(const QString &program, const QStringList &arguments, quint32 userTime)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(BrowserScripting::backgroundEnvironment(userTime));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

bool BrowserScripting::launchInBackground(Browser browser, quint32 userTime)
{
    for (const QString &executable : browser.executables()) {
        const QString path = QStandardPaths::findExecutable(executable);
        if (!path.isEmpty())
            return startInBackground(path, {}, userTime);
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
            return startInBackground(flatpak, {QStringLiteral("run"), desktopId}, userTime);
    }
    return false;
}
