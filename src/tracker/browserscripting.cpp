#include "tracker/browserscripting.h"

#include <QUrl>

std::optional<QString> BrowserScripting::domain(const QString &from)
{
    const QUrl url(from.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    // "www." alone would otherwise become a nameless row.
    if (host.isEmpty())
        return std::nullopt;
    return host;
}
