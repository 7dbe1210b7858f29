/*
 * Remembers the panel's home while it stands aside, and on each call works out the target again
 * from that home, so a repeated call with the same area leaves the panel still.
 */
#include "app/overlays/warningstepaside.h"

#include "app/overlays/warningplacement.h"

#include <QScreen>
#include <QWindow>

void WarningStepAside::setAvoided(QWindow *panel, const QRect &area)
{
    m_avoided = area;
    apply(panel);
}

void WarningStepAside::placed(QWindow *panel)
{
    m_home.reset();
    apply(panel);
}

void WarningStepAside::apply(QWindow *panel)
{
    // Without a screen there is no work area to place the panel within.
    if (!panel || !panel->screen())
        return;
    const QPoint current = panel->position();
    // Dragged since it stepped aside: where the person put it is its place.
    if (m_home && current != m_asideAt)
        m_home.reset();
    // While aside, placement starts from home, so once the area is empty the target is home and
    // the panel goes back.
    const QPoint home = m_home.value_or(current);
    const QPoint target = WarningPlacement::clearOf(
        QRect(home, panel->size()), m_avoided, panel->screen()->availableGeometry());
    if (target == home) {
        m_home.reset();
    } else {
        m_home = home;
        m_asideAt = target;
    }
    // The window moves only when its place actually changes.
    if (target != current)
        panel->setPosition(target);
}
