#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

class QWindow;

// Moves the warning panel out of the way of an area it must not cover (the
// open tray popover) and back when that area goes: the panel stays above
// every other window, so it steps aside rather than hide what the person just
// opened. Where it goes is WarningPlacement's choice. A panel the person
// dragged while it stood aside stays where they put it. Owned by the
// OverlayWindowController; main thread.
class WarningStepAside
{
public:
    // The area to leave uncovered, in desktop coordinates, or an empty one;
    // `panel` (may be null) moves as it needs to.
    void setAvoided(QWindow *panel, const QRect &area);
    // `panel` was shown or placed anew: where it stands now is its place.
    void placed(QWindow *panel);
    // The panel is gone.
    void forget() { m_home.reset(); }

private:
    void apply(QWindow *panel);

    QRect m_avoided;
    std::optional<QPoint> m_home; // where it stood before it stepped aside
    QPoint m_asideAt; // where it was put aside
};
