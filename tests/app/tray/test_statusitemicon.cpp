#include "app/tray/statusitem.h"
#include "app/tray/statusitemicon.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

using Symbol = StatusItemIcon::Symbol;

// Panels of the common desktops' light and dark themes.
const QColor lightPanel(0xf6, 0xf5, 0xf4);
const QColor darkPanel(0x1d, 0x1d, 0x1d);

double luminance(QColor colour)
{
    auto channel
        = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage onPanel(const QImage &icon, QColor panel)
{
    QImage composed(icon.size(), QImage::Format_ARGB32);
    composed.fill(panel);
    QPainter painter(&composed);
    painter.drawImage(0, 0, icon);
    return composed;
}

// Rows holding at least one pixel that stands out from the panel (contrast
// ratio 3 or more, the floor for large text and graphics).
int legibleRows(const QImage &icon, QColor panel)
{
    const QImage composed = onPanel(icon, panel);
    int rows = 0;
    for (int y = 0; y < composed.height(); ++y) {
        bool stands = false;
        for (int x = 0; x < composed.width() && !stands; ++x)
            stands = contrast(composed.pixelColor(x, y), panel) >= 3.0;
        rows += stands;
    }
    return rows;
}

// First in this binary, before any other drawing has started them. The
// redraw comes once a minute, after Qt's raster threads have ended: a
// badge drawn with fills large enough for them would start them each time.
TEST(StatusItemIcon, DrawsWithoutStartingRasterThreads)
{
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            .size();
    };
    const qsizetype before = threads();
    // Every kind of badge, with the track empty, partly and fully filled.
    for (int size : StatusItemIcon::exportedSizes()) {
        for (Symbol symbol : {Symbol::eye, Symbol::eyeWarning, Symbol::eyeSlash,
                 Symbol::pauseCircle, Symbol::none}) {
            for (const char *countdown : {"20:00", "18:42", "10:00", "01:00", "00:42", "00:00"})
                StatusItemIcon::image(StatusItemIcon::face(symbol, countdown, 1200), size);
        }
    }
    EXPECT_EQ(threads(), before);
}

TEST(StatusItemIcon, FaceShowsMinutesThenSecondsAndChangesOncePerShownValue)
{
    struct Row {
        const char *scenario;
        Symbol symbol;
        QString countdown;
        double phaseTotal;
        QString digits;
        bool seconds;
        int ring;
    };
    const Row rows[] = {
        {"minutes while one is left", Symbol::eye, "18:42", 1200, "18", false, 54},
        {"seconds of the minute do not matter", Symbol::eye, "18:01", 1200, "18", false, 54},
        {"full interval", Symbol::eye, "20:00", 1200, "20", false, 60},
        {"one minute left", Symbol::eye, "01:00", 1200, "1", false, 3},
        {"last minute counts seconds", Symbol::eye, "00:59", 1200, "59", true, 3},
        {"pre-break warning", Symbol::eyeWarning, "00:09", 1200, "9", true, 0},
        {"long warning still in minutes", Symbol::eyeWarning, "04:30", 1200, "4", false, 12},
        {"break of 20 s", Symbol::eyeSlash, "00:15", 20, "15", true, 45},
        {"paused with time left", Symbol::pauseCircle, "07:30", 1200, "7", false, 21},
        {"paused in the last minute", Symbol::pauseCircle, "00:40", 1200, "40", true, 2},
        {"remainder past the total is a full track", Symbol::eye, "25:00", 1200, "25", false, 60},
        {"capped clock text", Symbol::eye, "99:59", 7200, "99", false, 50},
        {"idle", Symbol::eye, "--:--", 0, "--", false, 0},
        {"one-digit minutes", Symbol::eye, "7:30", 1200, "7", false, 21},
        {"three-digit minutes are no clock", Symbol::eye, "123:45", 7200, "--", false, 0},
        {"one-digit seconds are no clock", Symbol::eye, "12:5", 1200, "--", false, 0},
        {"text around a clock is no clock", Symbol::eye, " 12:05", 1200, "--", false, 0},
        {"no phase total", Symbol::pauseCircle, "12:00", 0, "12", false, 0},
        {"phase total not a number", Symbol::eye, "12:00", std::nan(""), "12", false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        const StatusItemIcon::Face face
            = StatusItemIcon::face(row.symbol, row.countdown, row.phaseTotal);
        EXPECT_EQ(face.symbol, row.symbol);
        EXPECT_EQ(face.digits, row.digits);
        EXPECT_EQ(face.seconds, row.seconds);
        EXPECT_EQ(face.ring, row.ring);
    }
}

TEST(StatusItemIcon, AccessibleDescriptionSaysTheStateAndTheTimeLeftInWords)
{
    struct Row {
        Symbol symbol;
        QString countdown;
        const char *expected;
    };
    const Row rows[] = {
        {Symbol::eye, "18:42", "Next break in 18 minutes"},
        {Symbol::eye, "01:30", "Next break in 1 minute"},
        {Symbol::eye, "00:01", "Next break in 1 second"},
        {Symbol::eyeWarning, "00:08", "Break starts in 8 seconds"},
        {Symbol::eyeSlash, "00:15", "Break ends in 15 seconds"},
        {Symbol::eyeSlash, "04:10", "Break ends in 4 minutes"},
        {Symbol::pauseCircle, "07:30", "Paused with 7 minutes left"},
        {Symbol::eye, "--:--", "The timer is stopped"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(StatusItemIcon::accessibleDescription(
                      StatusItemIcon::face(row.symbol, row.countdown, 1200)),
            QString::fromLatin1(row.expected))
            << row.countdown.toStdString();
}

// Rows holding a light pixel of the ink (the digits) between the track's
// bands on the left and right, in the badge as drawn.
int digitRows(const QImage &icon)
{
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int margin = argb.width() / 5;
    int rows = 0;
    for (int y = 0; y < argb.height(); ++y) {
        bool ink = false;
        for (int x = margin; x < argb.width() - margin && !ink; ++x) {
            const QColor c = argb.pixelColor(x, y);
            ink = c.alpha() > 200 && c.lightness() > 160;
        }
        rows += ink;
    }
    return rows;
}

// The badge as XFCE's panel draws it: the largest image, shrunk to the
// panel's icon size.
QImage shrunkFromLargest(const StatusItemIcon::Face &face, int size)
{
    return StatusItemIcon::image(face, StatusItemIcon::exportedSizes().last())
        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A host that draws no label shows the badge alone at 16 to 22 px, and one
// (XFCE's panel) takes the largest image and shrinks it to its icon size:
// the digits must stay tall either way.
TEST(StatusItemIcon, DigitsStayTallAtPanelSizesAndWhenAHostShrinksTheLargestImage)
{
    struct Row {
        const char *scenario;
        QString countdown;
        int size;
        bool shrunkFromLargest;
        int minRows;
    };
    const Row rows[] = {
        {"minutes at 16 px", "18:42", 16, false, 9},
        {"minutes at 22 px", "18:42", 22, false, 12},
        {"seconds with their unit at 16 px", "00:42", 16, false, 9},
        {"minutes, 64 px shrunk to 16", "18:42", 16, true, 9},
        {"minutes, 64 px shrunk to 22", "18:42", 22, true, 13},
        {"seconds, 64 px shrunk to 16", "00:42", 16, true, 9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        const StatusItemIcon::Face face = StatusItemIcon::face(Symbol::eye, row.countdown, 0);
        const QImage icon = row.shrunkFromLargest ? shrunkFromLargest(face, row.size)
                                                  : StatusItemIcon::image(face, row.size);
        EXPECT_GE(digitRows(icon), row.minRows);
    }
}

// How much of the ink a pixel of the badge holds, from 0 (the tile) to 1
// (the ink), in the channel where the two differ most.
double inkShare(QColor pixel, QColor tile, QColor ink)
{
    const std::array<std::pair<int, int>, 3> channels {
        std::pair {pixel.red() - tile.red(), ink.red() - tile.red()},
        std::pair {pixel.green() - tile.green(), ink.green() - tile.green()},
        std::pair {pixel.blue() - tile.blue(), ink.blue() - tile.blue()}};
    const auto widest = std::max_element(channels.begin(), channels.end(),
        [](auto a, auto b) { return std::abs(a.second) < std::abs(b.second); });
    return std::clamp(double(widest->first) / widest->second, 0.0, 1.0);
}

// The marks of the badge's text as a panel shows it, left to right: the
// pixels at least half ink, joined where they meet (at a side or a corner),
// without those that reach the track at the badge's edge. Two marks that
// touch are one.
struct Mark {
    int left;
    int right;
    int rows;
};

QList<Mark> textMarks(const QImage &icon, QColor tile, QColor ink)
{
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    const auto inked
        = [&](int x, int y) { return inkShare(argb.pixelColor(x, y), tile, ink) >= 0.5; };
    const auto atEdge = [size](int x, int y) {
        const int band = size / 10;
        return x < band || y < band || x >= size - band || y >= size - band;
    };
    std::vector<bool> seen(size * size, false);
    QList<Mark> marks;
    for (int start = 0; start < size * size; ++start) {
        if (seen[start] || !inked(start % size, start / size))
            continue;
        Mark mark {size, -1, 0};
        bool track = false;
        QSet<int> rows;
        QList<int> todo {start};
        seen[start] = true;
        while (!todo.isEmpty()) {
            const int at = todo.takeLast();
            const int x = at % size, y = at / size;
            mark.left = std::min(mark.left, x);
            mark.right = std::max(mark.right, x);
            rows.insert(y);
            track = track || atEdge(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size)
                        continue;
                    if (!seen[ny * size + nx] && inked(nx, ny)) {
                        seen[ny * size + nx] = true;
                        todo.append(ny * size + nx);
                    }
                }
        }
        mark.rows = int(rows.size());
        if (!track)
            marks.append(mark);
    }
    std::sort(marks.begin(), marks.end(), [](Mark a, Mark b) { return a.left < b.left; });
    return marks;
}

// The last minute's "s" reads where XFCE's panel shrinks the largest image
// to its 20 px: a mark of its own, apart from the digits and the track, and
// more than a blot. Before, it was 5 px tall and ran into both.
TEST(StatusItemIcon, SecondsUnitStandsApartAndTallWhenShrunkTo20Px)
{
    struct Row {
        const char *scenario;
        Symbol symbol;
        QString countdown;
        QColor tile;
        QColor ink;
    };
    const QColor amber(251, 191, 36), slate(24, 32, 40);
    const Row rows[] = {
        {"warning, one digit", Symbol::eyeWarning, "00:09", amber, slate},
        {"warning, 10 s", Symbol::eyeWarning, "00:10", amber, slate},
        {"warning, 59 s with a full track", Symbol::eyeWarning, "00:59", amber, slate},
        {"last minute of work", Symbol::eye, "00:42", slate, Qt::white},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        const QImage icon
            = shrunkFromLargest(StatusItemIcon::face(row.symbol, row.countdown, 60), 20);
        const QList<Mark> marks = textMarks(icon, row.tile, row.ink);
        // The unit is the last mark, a lower-case letter lower than the digit
        // before it and no wider than an "s": one touching the track would
        // leave a digit last, one touching a digit would make a mark of both.
        ASSERT_GE(marks.size(), 2);
        const Mark unit = marks.last();
        const Mark digit = marks.at(marks.size() - 2);
        EXPECT_LT(unit.rows, digit.rows);
        EXPECT_LE(unit.right - unit.left + 1, 4);
        EXPECT_GE(unit.rows, 6) << "the unit's height";
    }
}

TEST(StatusItemIcon, LegibleOnLightAndDarkPanelsAtEveryPanelSize)
{
    const StatusItemIcon::Face faces[] = {
        StatusItemIcon::face(Symbol::eye, "18:42", 1200),
        StatusItemIcon::face(Symbol::eyeWarning, "00:08", 1200),
        StatusItemIcon::face(Symbol::eyeSlash, "00:15", 20),
        StatusItemIcon::face(Symbol::pauseCircle, "07:30", 1200),
    };
    for (const StatusItemIcon::Face &face : faces) {
        for (int size : {16, 22, 24, 32}) {
            SCOPED_TRACE(face.digits.toStdString() + " at " + std::to_string(size));
            const QImage icon = StatusItemIcon::image(face, size);
            ASSERT_EQ(icon.size(), QSize(size, size));
            EXPECT_GE(legibleRows(icon, lightPanel), size / 2);
            EXPECT_GE(legibleRows(icon, darkPanel), size / 2);
        }
    }
}

TEST(StatusItemIcon, DigitsUnitsAndStatesDrawDifferently)
{
    const std::pair<Symbol, QString> faces[] = {
        {Symbol::eye, "18:00"},
        {Symbol::eye, "17:00"},
        {Symbol::eyeSlash, "18:00"},
        {Symbol::pauseCircle, "18:00"},
        // Ten seconds before a break: the working and the warning badge at
        // the same time left, and nine minutes against nine seconds.
        {Symbol::eye, "00:09"},
        {Symbol::eyeWarning, "00:09"},
        {Symbol::eye, "09:00"},
    };
    QList<QImage> images;
    for (const auto &[symbol, countdown] : faces)
        images.append(StatusItemIcon::image(StatusItemIcon::face(symbol, countdown, 1200), 22));
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << i << " vs " << j;
}

// The tile and track are drawn once per size and kind and shared by every
// face after: a face must come out the same whatever was drawn before it, and
// painting over one image must not reach the next.
TEST(StatusItemIcon, SharedBackgroundsDrawEachFaceAsAFirstDrawingDoes)
{
    const StatusItemIcon::Face faces[] = {
        StatusItemIcon::face(Symbol::eye, "18:42", 1200),
        StatusItemIcon::face(Symbol::eyeWarning, "00:08", 1200),
        StatusItemIcon::face(Symbol::eye, "00:08", 1200),
        StatusItemIcon::face(Symbol::eyeSlash, "00:15", 20),
        StatusItemIcon::face(Symbol::pauseCircle, "07:30", 1200),
        StatusItemIcon::face(Symbol::eye, "--:--", 0),
    };
    for (const StatusItemIcon::Face &face : faces) {
        for (int size : StatusItemIcon::exportedSizes()) {
            SCOPED_TRACE(face.digits.toStdString() + " at " + std::to_string(size));
            // The caches are per thread: a new thread draws from nothing.
            QImage first;
            std::thread([&] { first = StatusItemIcon::image(face, size); }).join();
            QImage drawn = StatusItemIcon::image(face, size);
            EXPECT_EQ(drawn, first);
            drawn.fill(Qt::red);
            EXPECT_EQ(StatusItemIcon::image(face, size), first);
        }
    }
}

// The mean lightness of the badge's opaque pixels.
double meanLuminance(const QImage &icon)
{
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (const QColor c = argb.pixelColor(x, y); c.alpha() > 200) {
                sum += luminance(c);
                ++count;
            }
    return count ? sum / count : 0;
}

// The warning must tell itself apart without colour vision too: its badge is
// far lighter than the working one at every panel size.
TEST(StatusItemIcon, WarningBadgeDiffersFromWorkingInLightness)
{
    for (int size : {16, 22, 32}) {
        SCOPED_TRACE(size);
        const double working = meanLuminance(
            StatusItemIcon::image(StatusItemIcon::face(Symbol::eye, "00:08", 1200), size));
        const double warning = meanLuminance(
            StatusItemIcon::image(StatusItemIcon::face(Symbol::eyeWarning, "00:08", 1200), size));
        EXPECT_GT(warning - working, 0.2);
    }
}

TEST(StatusItem, RedrawsOnlyWhenTheFaceChangesButAlwaysCarriesTheText)
{
    // No bus: Qt's tray icon, as on an XEmbed-only desktop.
    StatusItem item(QDBusConnection(QStringLiteral("farlook-no-bus")));
    EXPECT_FALSE(item.usesStatusNotifierItem());
    item.display(Symbol::eye, "19:59", 1200);
    for (const char *text : {"19:58", "19:30", "19:00"})
        item.display(Symbol::eye, QString::fromLatin1(text), 1200);
    EXPECT_EQ(item.iconUpdates(), 1);
    EXPECT_EQ(item.shownText(), "19:00");
    item.display(Symbol::eye, "18:59", 1200);
    EXPECT_EQ(item.iconUpdates(), 2);
    item.display(Symbol::pauseCircle, "18:59", 1200);
    item.display(Symbol::pauseCircle, "18:59", 1200);
    EXPECT_EQ(item.iconUpdates(), 3);
}

// Pictures of the badge as a panel shows it, beside the label a host may add,
// at 16, 22 and 32 px and as XFCE's panel shows it (the largest image shrunk
// to 20 px), on a light and a dark panel, drawn 4 times larger so each pixel
// can be judged: build/screenshots/app/tray-<state>-<size>-<panel>.png, the
// XFCE ones with the size "xfce20".
TEST(StatusItemIcon, Screenshots)
{
    const QString folder = qEnvironmentVariable("FARLOOK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "FARLOOK_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    struct State {
        const char *name;
        Symbol symbol;
        QString countdown;
        double total;
    };
    const State states[] = {
        {"working", Symbol::eye, "18:42", 1200},
        {"lastminute", Symbol::eye, "00:42", 1200},
        {"warning", Symbol::eyeWarning, "00:08", 1200},
        {"warning9s", Symbol::eyeWarning, "00:09", 60},
        {"warning10s", Symbol::eyeWarning, "00:10", 60},
        {"warning59s", Symbol::eyeWarning, "00:59", 60},
        {"break", Symbol::eyeSlash, "00:15", 20},
        {"paused", Symbol::pauseCircle, "07:30", 1200},
        {"idle", Symbol::eye, "--:--", 0},
    };
    const std::pair<const char *, QColor> panels[] = {{"light", lightPanel}, {"dark", darkPanel}};
    for (const State &state : states) {
        const StatusItemIcon::Face face
            = StatusItemIcon::face(state.symbol, state.countdown, state.total);
        for (int size : {16, 20, 22, 32}) {
            // 20 px: XFCE's panel, which shrinks the largest image.
            const bool xfce = size == 20;
            const QImage icon
                = xfce ? shrunkFromLargest(face, size) : StatusItemIcon::image(face, size);
            for (const auto &[panelName, panel] : panels) {
                QImage strip(size + 8 + 48, size + 6, QImage::Format_ARGB32);
                strip.fill(panel);
                QPainter painter(&strip);
                painter.drawImage(4, 3, icon);
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPixelSize(size * 11 / 22);
                painter.setFont(font);
                painter.setPen(luminance(panel) > 0.5 ? Qt::black : Qt::white);
                painter.drawText(
                    QRect(size + 8, 0, 48, strip.height()), Qt::AlignVCenter, state.countdown);
                painter.end();
                const QString path
                    = QStringLiteral("%1/tray-%2-%3-%4.png")
                          .arg(folder, QLatin1String(state.name))
                          .arg(xfce ? QStringLiteral("xfce20") : QString::number(size))
                          .arg(QLatin1String(panelName));
                EXPECT_TRUE(strip.scaled(strip.size() * 4).save(path)) << path.toStdString();
            }
        }
    }
}

} // namespace
