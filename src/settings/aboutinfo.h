#pragma once

#include <QString>

// What the About pane and the rail's footer show: the app's name, its one-line
// description, its application id and the version and build number this
// binary was built with.
namespace AboutInfo
{

inline constexpr char applicationID[] = "org.farlook.Farlook";

// The build's version and build number.
QString appVersion();
QString buildNumber();
// What a built-in version or build number shows: the text, or "1.0" and "1"
// when the build left it empty.
QString versionOrFallback(const QString &builtVersion);
QString buildOrFallback(const QString &builtNumber);
// The rail's footer: "v0.1.0 (1)", a line break, then the application id.
QString footerText(const QString &version, const QString &build);

QString title();
QString description();

} // namespace AboutInfo
