/*
 * Maps each usage source to its raw text and back, matching text only against the raw value of a
 * listed case.
 */
#include "tracker/usagesource.h"

QString UsageSources::rawValue(UsageSource source)
{
    switch (source) {
    case UsageSource::apps:
        return QStringLiteral("apps");
    case UsageSource::websites:
        return QStringLiteral("websites");
    }
    // Reached only for a value outside the enum's cases, which reads as apps.
    return QStringLiteral("apps");
}

std::optional<UsageSource> UsageSources::fromRawValue(const QString &text)
{
    for (UsageSource source : all) {
        if (rawValue(source) == text)
            return source;
    }
    return std::nullopt;
}
