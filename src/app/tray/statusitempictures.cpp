#include "app/tray/statusitempictures.h"

#include <algorithm>

StatusItemPictures::StatusItemPictures(qsizetype budgetBytes)
    : m_budget(budgetBytes)
{
}

QList<QImage> StatusItemPictures::pictures(const StatusItemIcon::Face &face)
{
    // The face changes at most once a second and about a hundred are kept: a
    // linear look is cheap enough.
    const auto found = std::find_if(
        m_kept.begin(), m_kept.end(), [&face](const Kept &kept) { return kept.face == face; });
    if (found != m_kept.end()) {
        m_kept.splice(m_kept.begin(), m_kept, found);
        return m_kept.front().images;
    }
    Kept drawn {face, {}, 0};
    for (int size : StatusItemIcon::exportedSizes()) {
        drawn.images.append(StatusItemIcon::image(face, size));
        drawn.bytes += drawn.images.constLast().sizeInBytes();
    }
    ++m_drawings;
    m_bytes += drawn.bytes;
    m_kept.push_front(std::move(drawn));
    // The face just drawn stays even past the budget: it is on show.
    while (m_bytes > m_budget && m_kept.size() > 1) {
        m_bytes -= m_kept.back().bytes;
        m_kept.pop_back();
    }
    return m_kept.front().images;
}
