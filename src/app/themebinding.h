#pragma once

#include <QObject>

class ColorSchemeSource;
class Theme;

// Feeds the Theme what decides it: the stored "appearance" setting, applied now
// and after every write of it, and the desktop's colour scheme, followed live
// (no source: the desktop states no preference). Made by the composition root;
// the theme and the source are not owned and outlive it. GUI thread.
class ThemeBinding final : public QObject
{
    Q_OBJECT
public:
    ThemeBinding(Theme &theme, ColorSchemeSource *systemScheme, QObject *parent = nullptr);

private:
    void applyStoredAppearance();
    void applySystemScheme();

    Theme &m_theme;
    ColorSchemeSource *m_systemScheme;
};
