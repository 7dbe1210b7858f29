/*
 * Pushes the stored appearance and the desktop's colour preference into the Theme: each is applied
 * once at construction and again whenever its source reports a change.
 */
#include "app/themebinding.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "platform/colorschemesource.h"
#include "ui/kit/theme.h"

ThemeBinding::ThemeBinding(Theme &theme, ColorSchemeSource *systemScheme, QObject *parent)
    : QObject(parent)
    , m_theme(theme)
    , m_systemScheme(systemScheme)
{
    // Settings reports each changed key; only the appearance key causes a reapply.
    connect(Settings::instance(), &Settings::valueChanged, this, [this](const QString &key) {
        if (key == SettingsKeys::appearance.name)
            applyStoredAppearance();
    });
    if (m_systemScheme) {
        connect(m_systemScheme, &ColorSchemeSource::schemeChanged, this,
            &ThemeBinding::applySystemScheme);
    }
    // Both are applied at once, so the theme is set before any change arrives.
    applyStoredAppearance();
    applySystemScheme();
}

void ThemeBinding::applyStoredAppearance()
{
    m_theme.setAppearance(caseName(AppAppearance::current()));
}

void ThemeBinding::applySystemScheme()
{
    const auto scheme
        = m_systemScheme ? m_systemScheme->scheme() : ColorSchemeSource::Scheme::NoPreference;
    switch (scheme) {
    case ColorSchemeSource::Scheme::PreferDark:
        m_theme.setSystemPrefersDark(true);
        return;
    case ColorSchemeSource::Scheme::PreferLight:
        m_theme.setSystemPrefersDark(false);
        return;
    // No preference, also used when there is no source, maps to nullopt rather than false, so it
    // stays distinct from preferring light.
    case ColorSchemeSource::Scheme::NoPreference:
        m_theme.setSystemPrefersDark(std::nullopt);
        return;
    }
}
