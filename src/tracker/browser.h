#pragma once

#include "config/settingkey.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The closed table of browsers whose front tab can be attributed to a website.
// The case order is the order of the settings rows and of matching(); the
// macOS-only browsers stay in the table with no Linux identity, so they are
// simply never installed. Debian's own browsers come last.
//
// On Linux an app's "bundle identifier" is its desktop-entry id without
// ".desktop"; a browser matches every desktop id it ships under (native
// package, Flatpak and snap, whose entries read "<snap>_<app>") and the
// lower-cased WM_CLASS the identity resolver falls back to when no desktop
// entry claims a window.
class Browser
{
public:
    enum Case {
        safari,
        chrome,
        brave,
        edge,
        arc,
        vivaldi,
        opera,
        comet,
        firefox,
        chromium,
    };

    // Which AT-SPI document attribute carries the page address.
    enum class Engine {
        none, // no Linux build
        gecko, // "DocURL"
        chromium, // "URI"
    };

    constexpr Browser(Case c)
        : m_case(c)
    {
    }

    static const std::array<Browser, 10> &allCases();
    // The exact case name, e.g. "firefox"; anything else gives none.
    static std::optional<Browser> fromRawValue(const QString &text);
    // The first browser, in table order, that ships under `bundleID`. Exact,
    // case-sensitive comparison.
    static std::optional<Browser> matching(const QString &bundleID);

    Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The identifier the table names first (the macOS one for browsers without
    // a Linux build, the primary desktop id otherwise).
    QString bundleID() const;
    QString displayName() const;
    // "websiteStats." followed by the raw value: the on/off switch of the
    // browser's website statistics.
    SettingKey<bool> settingsKey() const;

    // Desktop-entry ids (without ".desktop"), native first, then Flatpak and snap.
    QStringList desktopIds() const;
    // WM_CLASS class values of the browser's top-level windows.
    QStringList wmClasses() const;
    // Executable names looked up on PATH when no desktop entry exists.
    QStringList executables() const;
    Engine engine() const;
    // The AT-SPI document attribute holding the page address, empty when none.
    QString documentUrlAttribute() const;

    // Whether a desktop entry for one of the desktop ids exists in the XDG
    // application folders, or one of the executables is on PATH.
    bool isInstalled() const;

    bool operator==(const Browser &) const = default;

private:
    Case m_case;
};
