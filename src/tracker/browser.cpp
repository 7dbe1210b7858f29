#include "tracker/browser.h"

#include "config/settingskeys.h"

#include <QStandardPaths>

namespace
{

struct BrowserRow {
    Browser::Case value;
    const char *rawValue;
    const char *bundleID;
    const char *displayName;
    QStringList desktopIds;
    QStringList wmClasses;
    QStringList executables;
    Browser::Engine engine;
};

const std::array<BrowserRow, 10> &table()
{
    using E = Browser::Engine;
    static const std::array<BrowserRow, 10> rows = {{
        {Browser::safari, "safari", "com.apple.Safari", "Safari", {}, {}, {}, E::none},
        {Browser::chrome, "chrome", "google-chrome", "Chrome",
            {"google-chrome", "com.google.Chrome"}, {"Google-chrome"},
            {"google-chrome", "google-chrome-stable"}, E::chromium},
        {Browser::brave, "brave", "brave-browser", "Brave",
            {"brave-browser", "com.brave.Browser", "brave_brave"}, {"Brave-browser"},
            {"brave-browser", "brave"}, E::chromium},
        {Browser::edge, "edge", "microsoft-edge", "Edge", {"microsoft-edge", "com.microsoft.Edge"},
            {"Microsoft-edge"}, {"microsoft-edge", "microsoft-edge-stable"}, E::chromium},
        {Browser::arc, "arc", "company.thebrowser.Browser", "Arc", {}, {}, {}, E::none},
        {Browser::vivaldi, "vivaldi", "vivaldi-stable", "Vivaldi",
            {"vivaldi-stable", "com.vivaldi.Vivaldi", "vivaldi_vivaldi-stable"}, {"Vivaldi-stable"},
            {"vivaldi", "vivaldi-stable"}, E::chromium},
        {Browser::opera, "opera", "opera", "Opera", {"opera", "com.opera.Opera", "opera_opera"},
            {"Opera"}, {"opera"}, E::chromium},
        {Browser::comet, "comet", "ai.perplexity.comet", "Comet", {}, {}, {}, E::none},
        {Browser::firefox, "firefox", "firefox-esr", "Firefox",
            {"firefox-esr", "firefox", "org.mozilla.firefox", "firefox_firefox"},
            {"firefox-esr", "firefox", "Firefox"}, {"firefox-esr", "firefox"}, E::gecko},
        {Browser::chromium, "chromium", "chromium", "Chromium",
            {"chromium", "chromium-browser", "org.chromium.Chromium", "chromium_chromium"},
            {"Chromium", "chromium", "chromium-browser"}, {"chromium", "chromium-browser"},
            E::chromium},
    }};
    return rows;
}

const BrowserRow &row(Browser browser)
{
    return table()[static_cast<std::size_t>(browser.value())];
}

} // namespace

const std::array<Browser, 10> &Browser::allCases()
{
    static const std::array<Browser, 10> cases
        = {safari, chrome, brave, edge, arc, vivaldi, opera, comet, firefox, chromium};
    return cases;
}

std::optional<Browser> Browser::fromRawValue(const QString &text)
{
    for (Browser browser : allCases()) {
        if (browser.rawValue() == text)
            return browser;
    }
    return std::nullopt;
}

std::optional<Browser> Browser::matching(const QString &bundleID)
{
    if (bundleID.isEmpty())
        return std::nullopt;
    for (Browser browser : allCases()) {
        if (browser.desktopIds().contains(bundleID))
            return browser;
        for (const QString &wmClass : browser.wmClasses()) {
            if (wmClass.toLower() == bundleID)
                return browser;
        }
    }
    return std::nullopt;
}

QString Browser::rawValue() const
{
    return QString::fromLatin1(row(*this).rawValue);
}

QString Browser::bundleID() const
{
    return QString::fromLatin1(row(*this).bundleID);
}

QString Browser::displayName() const
{
    return QString::fromLatin1(row(*this).displayName);
}

SettingKey<bool> Browser::settingsKey() const
{
    return SettingsKeys::websiteStats(rawValue());
}

QStringList Browser::desktopIds() const
{
    return row(*this).desktopIds;
}

QStringList Browser::wmClasses() const
{
    return row(*this).wmClasses;
}

QStringList Browser::executables() const
{
    return row(*this).executables;
}

Browser::Engine Browser::engine() const
{
    return row(*this).engine;
}

QString Browser::documentUrlAttribute() const
{
    switch (engine()) {
    case Engine::gecko:
        return QStringLiteral("DocURL");
    case Engine::chromium:
        return QStringLiteral("URI");
    case Engine::none:
        break;
    }
    return {};
}

bool Browser::isInstalled() const
{
    for (const QString &desktopId : desktopIds()) {
        const QString entry = desktopId + QStringLiteral(".desktop");
        if (!QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty())
            return true;
    }
    for (const QString &executable : executables()) {
        if (!QStandardPaths::findExecutable(executable).isEmpty())
            return true;
    }
    return false;
}
