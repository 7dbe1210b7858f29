#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QString>

#include <optional>

// One monitor of the desktop, in the desktop's pixel coordinates.
// `id` is stable across runs and never 0 (see stableDisplayId); `isMain` marks
// the primary monitor.
struct DisplayInfo {
    qint64 id = 0;
    QString name;
    QRect bounds;
    bool isMain = false;

    bool operator==(const DisplayInfo &) const = default;
};

// A display id that survives restarts and re-plugging: a hash of the monitor's
// EDID, or of its output/monitor name when it has none. The hash is kept below
// 2^53 so the id survives a trip through JSON and QML numbers; 0 is reserved
// for "no display" and never returned.
qint64 stableDisplayId(const QByteArray &edid, const QString &name);

// The first display, in the given order, whose bounds contain `point`.
// Containment is half-open (left/top edges inside, right/bottom edges
// outside), so a point on the seam between two monitors belongs to exactly one.
std::optional<qint64> displayContaining(const QList<DisplayInfo> &displays, QPointF point);

// The monitors and where the frontmost application's window is. Synchronous;
// called on the GUI thread from the tracker's one-second tick (through a
// five-second cache), so a backend keeps one server connection open and
// answers in a handful of round trips.
class DisplayLayout : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DisplayLayout() override = default;

    // The active monitors in the server's order; empty when unknown.
    virtual QList<DisplayInfo> displays() = 0;
    // The bounds of every on-screen normal window owned by process `pid`,
    // front to back (the active window first, then the stacking order from
    // the top). Menus, docks, panels, the desktop, hidden and zero-size
    // windows are skipped. Empty when no window qualifies or the server cannot
    // be asked.
    virtual QList<QRect> windowBounds(qint64 pid) = 0;
    // The first of windowBounds(pid), if any.
    std::optional<QRect> frontWindowBounds(qint64 pid)
    {
        const QList<QRect> windows = windowBounds(pid);
        return windows.isEmpty() ? std::nullopt : std::optional<QRect>(windows.first());
    }
};
