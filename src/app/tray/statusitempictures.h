#pragma once

#include "app/tray/statusitemicon.h"

#include <QImage>
#include <QList>

#include <list>

// The badge's pictures for a face at every exported size, each face drawn
// once and handed out again while it is kept. The same faces come back every
// work interval (the minutes, the last minute's seconds, the break's), and
// drawing one at six sizes costs far more than the copy. Kept faces are
// bounded by their pixels' bytes, the least recently shown going first; the
// budget holds every face of a work interval at the default cadence and its
// short break. Owned by one thread.
class StatusItemPictures
{
public:
    // About 120 faces at the six exported sizes.
    static constexpr qsizetype defaultBudgetBytes = 4 * 1024 * 1024;

    explicit StatusItemPictures(qsizetype budgetBytes = defaultBudgetBytes);

    // The face's pictures, smallest first (StatusItemIcon::exportedSizes()).
    QList<QImage> pictures(const StatusItemIcon::Face &face);

    // Faces drawn so far, for tests and diagnostics.
    int drawings() const { return m_drawings; }
    qsizetype keptBytes() const { return m_bytes; }

private:
    struct Kept {
        StatusItemIcon::Face face;
        QList<QImage> images;
        qsizetype bytes = 0;
    };

    qsizetype m_budget;
    qsizetype m_bytes = 0;
    int m_drawings = 0;
    std::list<Kept> m_kept; // most recently shown first
};
