/*
 * Makes the installed theme the fallback, then tries it as the main theme, keeping it only if
 * every symbol resolves under its exact name; otherwise the desktop theme is put back.
 */
#include "app/symboltheme.h"

#include <QIcon>
#include <QLoggingCategory>

namespace
{
Q_LOGGING_CATEGORY(lcSymbolTheme, "org.farlook.Farlook.SymbolTheme")
} // namespace

QString SymbolTheme::choose(const QStringList &symbols)
{
    QIcon::setFallbackThemeName(installedTheme);
    const QString desktopTheme = QIcon::themeName();
    if (desktopTheme == installedTheme)
        return desktopTheme;
    QIcon::setThemeName(installedTheme);
    if (resolvesExactly(symbols))
        return installedTheme;
    qCInfo(lcSymbolTheme) << installedTheme
                          << "icons are not installed; category symbols come from the"
                          << desktopTheme << "icon theme";
    QIcon::setThemeName(desktopTheme);
    return desktopTheme;
}

bool SymbolTheme::resolvesExactly(const QStringList &symbols)
{
    for (const QString &symbol : symbols) {
        const QIcon icon = QIcon::fromTheme(symbol);
        // A lookup that fell back to a shorter name still gives a non-null icon, so only the
        // comparison with the requested name catches it.
        if (icon.isNull() || icon.name() != symbol)
            return false;
    }
    return true;
}
