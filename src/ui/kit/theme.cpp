/*
 * Works out whether the windows draw dark: setAppearance() and setSystemPrefersDark() store their
 * input and call update(), which recomputes the flag and emits darkChanged only when it flips. An
 * event filter on the application reruns update() on palette changes. create() hands a QML engine
 * the installed Theme, or a new one when none is installed.
 */
#include "ui/kit/theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>

namespace
{
QPointer<Theme> &installedTheme()
{
    // A QPointer turns null once the installed Theme is destroyed, so create() then makes a fresh
    // one.
    static QPointer<Theme> theme;
    return theme;
}
} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
{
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
    return new Theme(nullptr);
}

void Theme::install(Theme *theme)
{
    installedTheme() = theme;
}

void Theme::setAppearance(const QString &appearance)
{
    // The comparison is case-sensitive: "Dark" stores "system".
    const bool known = appearance == QLatin1String("light") || appearance == QLatin1String("dark");
    const QString value = known ? appearance : QStringLiteral("system");
    if (value == m_appearance)
        return;
    m_appearance = value;
    emit appearanceChanged();
    update();
}

void Theme::setSystemPrefersDark(std::optional<bool> prefersDark)
{
    if (prefersDark == m_systemPrefersDark)
        return;
    m_systemPrefersDark = prefersDark;
    update();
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
    if (m_systemPrefersDark)
        return *m_systemPrefersDark;
    // Lightness runs 0 to 255, so a window colour below 128 reads as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
