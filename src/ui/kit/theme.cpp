#include "ui/kit/theme.h"

#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "ui/kit/portalcolorscheme.h"

#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>

namespace
{
QPointer<Theme> &installedTheme()
{
    static QPointer<Theme> theme;
    return theme;
}
} // namespace

Theme::Theme(PortalColorScheme *systemScheme, QObject *parent)
    : QObject(parent)
    , m_systemScheme(systemScheme)
{
    if (m_systemScheme) {
        m_systemScheme->setParent(this);
        connect(m_systemScheme, &PortalColorScheme::schemeChanged, this, &Theme::update);
    }
    // The palette fallback must follow a palette change as the portal path does.
    if (qApp)
        qApp->installEventFilter(this);
    update();
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    if (Theme *theme = installedTheme()) {
        QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
        return theme;
    }
    auto *theme = new Theme(new PortalColorScheme(QDBusConnection::sessionBus()));
    theme->followSettings();
    return theme;
}

void Theme::install(Theme *theme)
{
    installedTheme() = theme;
}

void Theme::setAppearance(const QString &appearance)
{
    const bool known = appearance == QLatin1String("light") || appearance == QLatin1String("dark");
    const QString value = known ? appearance : QStringLiteral("system");
    if (value == m_appearance)
        return;
    m_appearance = value;
    emit appearanceChanged();
    update();
}

void Theme::followSettings()
{
    if (m_followsSettings)
        return;
    m_followsSettings = true;
    const auto applyStored
        = [this] { setAppearance(AppAppearance::rawValue(AppAppearance::current())); };
    connect(Settings::instance(), &Settings::valueChanged, this, [applyStored](const QString &key) {
        if (key == SettingsKeys::appearance.name)
            applyStored();
    });
    applyStored();
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void Theme::update()
{
    bool dark = false;
    if (m_appearance == QLatin1String("dark"))
        dark = true;
    else if (m_appearance == QLatin1String("system"))
        dark = systemIsDark();
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

bool Theme::systemIsDark() const
{
    const auto scheme
        = m_systemScheme ? m_systemScheme->scheme() : PortalColorScheme::Scheme::NoPreference;
    switch (scheme) {
    case PortalColorScheme::Scheme::PreferDark:
        return true;
    case PortalColorScheme::Scheme::PreferLight:
        return false;
    case PortalColorScheme::Scheme::NoPreference:
        break;
    }
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
