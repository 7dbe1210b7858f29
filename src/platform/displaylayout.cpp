#include "platform/displaylayout.h"

namespace
{

// FNV-1a, 64 bit: simple, stable across builds and platforms (unlike qHash,
// which is seeded per process).
quint64 fnv1a(const QByteArray &bytes)
{
    quint64 hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<quint8>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

qint64 stableDisplayId(const QByteArray &edid, const QString &name)
{
    // Prefixes keep an EDID and a name with the same bytes apart.
    const QByteArray key = edid.isEmpty() ? QByteArrayLiteral("name:") + name.toUtf8()
                                          : QByteArrayLiteral("edid:") + edid;
    constexpr quint64 jsonSafeMask = (quint64(1) << 53) - 1;
    const auto id = static_cast<qint64>(fnv1a(key) & jsonSafeMask);
    return id == 0 ? 1 : id;
}

std::optional<qint64> displayContaining(const QList<DisplayInfo> &displays, QPointF point)
{
    for (const DisplayInfo &display : displays) {
        const QRect &r = display.bounds;
        if (r.isEmpty())
            continue;
        if (point.x() >= r.x() && point.x() < r.x() + r.width() && point.y() >= r.y()
            && point.y() < r.y() + r.height()) {
            return display.id;
        }
    }
    return std::nullopt;
}
