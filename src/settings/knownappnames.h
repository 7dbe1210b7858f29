#pragma once

#include <QString>

// Names of the apps the built-in smart-pause lists name, for when the app is
// not installed here and nothing running tells its name: a list holds each
// app under every id its packagings use (native, Flatpak, snap), and a name
// made from such an id ("Client" for a Flatpak id, "Discord_discord" for a
// snap's) is not the name a person knows the app by.
class KnownAppNames
{
public:
    // The app's own name, or empty when the id is not one we know.
    static QString name(const QString &bundleID);
};
