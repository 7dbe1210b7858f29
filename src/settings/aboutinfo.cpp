/*
 * Builds the About pane's texts. A blank built-in version or build number gives way to a fixed
 * fallback.
 */
#include "settings/aboutinfo.h"

#include "settings/farlookversion.h"

namespace
{

QString orFallback(const QString &text, const char *fallback)
{
    // Text of only spaces counts as empty, so "  " gives the fallback; any other text comes back
    // trimmed.
    const QString value = text.trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

} // namespace

namespace AboutInfo
{

QString appVersion()
{
    return versionOrFallback(QStringLiteral(FARLOOK_VERSION));
}

QString buildNumber()
{
    return buildOrFallback(QStringLiteral(FARLOOK_BUILD_NUMBER));
}

QString versionOrFallback(const QString &builtVersion)
{
    return orFallback(builtVersion, "1.0");
}

QString buildOrFallback(const QString &builtNumber)
{
    return orFallback(builtNumber, "1");
}

QString footerText(const QString &version, const QString &build)
{
    // The arguments fill %1, %2 and %3 in one pass, so a version that itself contains "%2" is not
    // substituted again.
    return QStringLiteral("v%1 (%2)\n%3").arg(version, build, QLatin1String(applicationID));
}

QString title()
{
    return QStringLiteral("Farlook");
}

QString description()
{
    return QStringLiteral("A 20-20-20 eye-break timer that reads the wall clock, pauses itself "
                          "when you step away, and keeps its own receipts locally.");
}

} // namespace AboutInfo
