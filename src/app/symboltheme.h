#pragma once

#include <QString>
#include <QStringList>

// Picks the icon theme the category symbols are drawn from. They are
// freedesktop symbolic names that the Adwaita theme holds (the project
// installs it). A desktop theme without one of them under its exact name
// does not leave the symbol blank: the icon lookup drops the name's last part
// and finds the full-colour icon ("applications-utilities" for
// "applications-utilities-symbolic"), which the tint turns into a blot. So
// Adwaita becomes the application's icon theme whenever it is installed and
// holds every symbol; the symbols are the only theme icons the app draws.
// Main thread, after the application object exists.
class SymbolTheme
{
public:
    static inline const QString installedTheme = QStringLiteral("Adwaita");

    // Makes installedTheme the icon theme when it holds every one of
    // `symbols` under its exact name, else keeps the desktop's theme with
    // installedTheme as its fallback. Returns the theme in use.
    static QString choose(const QStringList &symbols);

    // Whether the current icon theme resolves every one of `symbols` to
    // itself, not to a shorter name.
    static bool resolvesExactly(const QStringList &symbols);
};
