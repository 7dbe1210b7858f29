#include "app/tray/statusitem.h"
#include "app/tray/statusitemicon.h"
#include "app/tray/statusitempictures.h"

#include <gtest/gtest.h>

namespace
{

using Symbol = StatusItemIcon::Symbol;

StatusItemIcon::Face faceFor(Symbol symbol, const char *countdown)
{
    return StatusItemIcon::face(symbol, QString::fromLatin1(countdown), 1200);
}

qsizetype bytesOfOneFace()
{
    qsizetype bytes = 0;
    for (int size : StatusItemIcon::exportedSizes())
        bytes += qsizetype(size) * size * 4;
    return bytes;
}

// A kept face comes out as a fresh drawing does, at every size, and painting
// over what was handed out does not reach what is kept.
TEST(StatusItemPictures, AFaceShownAgainIsNotDrawnAgainAndMatchesAFreshDrawing)
{
    StatusItemPictures pictures;
    const StatusItemIcon::Face faces[] = {
        faceFor(Symbol::eye, "18:42"),
        faceFor(Symbol::eyeWarning, "00:08"),
        faceFor(Symbol::eye, "00:08"),
        faceFor(Symbol::pauseCircle, "07:30"),
    };
    for (const StatusItemIcon::Face &face : faces)
        pictures.pictures(face);
    ASSERT_EQ(pictures.drawings(), 4);
    for (const StatusItemIcon::Face &face : faces) {
        SCOPED_TRACE(face.digits.toStdString());
        QList<QImage> kept = pictures.pictures(face);
        ASSERT_EQ(kept.size(), StatusItemIcon::exportedSizes().size());
        for (qsizetype i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], StatusItemIcon::image(face, StatusItemIcon::exportedSizes()[i]));
        kept.first().fill(Qt::red);
        EXPECT_EQ(pictures.pictures(face).first(),
            StatusItemIcon::image(face, StatusItemIcon::exportedSizes().first()));
    }
    EXPECT_EQ(pictures.drawings(), 4);
}

// Past its budget the least recently shown face goes first; the face on show
// is kept even when it alone is over the budget.
TEST(StatusItemPictures, KeepsTheMostRecentlyShownFacesWithinItsBudget)
{
    const auto a = faceFor(Symbol::eye, "18:00");
    const auto b = faceFor(Symbol::eye, "17:00");
    const auto c = faceFor(Symbol::eye, "16:00");
    struct Case {
        const char *name;
        qsizetype budget;
        QList<StatusItemIcon::Face> shown;
        int drawings;
    };
    const Case cases[] = {
        {"room for two: a shown again stays, b goes", 2 * bytesOfOneFace(), {a, b, a, c, a, b}, 4},
        {"room for two: a cycle of three draws every time", 2 * bytesOfOneFace(),
            {a, b, c, a, b, c}, 6},
        {"room for three: each drawn once", 3 * bytesOfOneFace(), {a, b, c, a, b, c}, 3},
        {"no room: the face on show still stays", 0, {a, a, b, b, a}, 3},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        StatusItemPictures pictures(row.budget);
        for (const StatusItemIcon::Face &face : row.shown)
            pictures.pictures(face);
        EXPECT_EQ(pictures.drawings(), row.drawings);
        EXPECT_LE(pictures.keptBytes(), std::max(row.budget, bytesOfOneFace()));
    }
}

// A work interval at the default cadence, then its break, twice: the second
// time round every face is one the item drew before.
TEST(StatusItem, DrawsEachFaceOfARepeatingCycleOnce)
{
    // No bus: Qt's tray icon, as on an XEmbed-only desktop.
    StatusItem item(QDBusConnection(QStringLiteral("farlook-no-bus")));
    QStringList work;
    for (int left = 1200; left > 0; --left)
        work.append(QString::asprintf("%02d:%02d", left / 60, left % 60));
    for (int round = 0; round < 2; ++round) {
        for (const QString &countdown : std::as_const(work))
            item.display(Symbol::eye, countdown, 1200);
        for (int left = 20; left > 0; --left)
            item.display(Symbol::eyeSlash, QString::asprintf("00:%02d", left), 20);
    }
    // Twenty minutes, 59 seconds and the break's 20 seconds, each round.
    EXPECT_EQ(item.iconUpdates(), 2 * (20 + 59 + 20));
    EXPECT_EQ(item.iconDrawings(), 20 + 59 + 20);
}

} // namespace
