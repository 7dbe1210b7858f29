#include "app/tray/statusitem.h"
#include "app/tray/statusitemicon.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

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
    for (int size : StatusItemIcon::exportedSizes()) {
        StatusItemIcon::image(StatusItemIcon::face(Symbol::eye, "18:42", 1200), size);
        StatusItemIcon::image(StatusItemIcon::face(Symbol::pauseCircle, "00:42", 60), size);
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
        int ring;
    };
    const Row rows[] = {
        {"minutes while one is left", Symbol::eye, "18:42", 1200, "18", 54},
        {"seconds of the minute do not matter", Symbol::eye, "18:01", 1200, "18", 54},
        {"full interval", Symbol::eye, "20:00", 1200, "20", 60},
        {"last minute counts seconds", Symbol::eyeWarning, "00:09", 1200, "9", 0},
        {"break of 20 s", Symbol::eyeSlash, "00:15", 20, "15", 45},
        {"remainder past the total is a full ring", Symbol::eye, "25:00", 1200, "25", 60},
        {"capped clock text", Symbol::eye, "99:59", 7200, "99", 50},
        {"idle", Symbol::eye, "--:--", 0, "--", 0},
        {"one-digit minutes", Symbol::eye, "7:30", 1200, "7", 21},
        {"three-digit minutes are no clock", Symbol::eye, "123:45", 7200, "--", 0},
        {"one-digit seconds are no clock", Symbol::eye, "12:5", 1200, "--", 0},
        {"text around a clock is no clock", Symbol::eye, " 12:05", 1200, "--", 0},
        {"no phase total", Symbol::pauseCircle, "12:00", 0, "12", 0},
        {"phase total not a number", Symbol::eye, "12:00", std::nan(""), "12", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.scenario);
        const StatusItemIcon::Face face
            = StatusItemIcon::face(row.symbol, row.countdown, row.phaseTotal);
        EXPECT_EQ(face.symbol, row.symbol);
        EXPECT_EQ(face.digits, row.digits);
        EXPECT_EQ(face.ring, row.ring);
    }
}

TEST(StatusItemIcon, LegibleOnLightAndDarkPanelsAtEveryPanelSize)
{
    const StatusItemIcon::Face faces[] = {
        StatusItemIcon::face(Symbol::eye, "18:42", 1200),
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

TEST(StatusItemIcon, DigitsAndStatesDrawDifferently)
{
    QList<QImage> images;
    images.append(StatusItemIcon::image(StatusItemIcon::face(Symbol::eye, "18:00", 1200), 22));
    images.append(StatusItemIcon::image(StatusItemIcon::face(Symbol::eye, "17:00", 1200), 22));
    images.append(StatusItemIcon::image(StatusItemIcon::face(Symbol::eyeSlash, "18:00", 1200), 22));
    images.append(
        StatusItemIcon::image(StatusItemIcon::face(Symbol::pauseCircle, "18:00", 1200), 22));
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << i << " vs " << j;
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
// at 22 and 32 px on a light and a dark panel, drawn 4 times larger so each
// pixel can be judged: build/screenshots/app/tray-<state>-<size>-<panel>.png.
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
        {"warning", Symbol::eyeWarning, "00:08", 1200},
        {"break", Symbol::eyeSlash, "00:15", 20},
        {"paused", Symbol::pauseCircle, "07:30", 1200},
        {"idle", Symbol::eye, "--:--", 0},
    };
    const std::pair<const char *, QColor> panels[] = {{"light", lightPanel}, {"dark", darkPanel}};
    for (const State &state : states) {
        for (int size : {22, 32}) {
            for (const auto &[panelName, panel] : panels) {
                const QImage icon = StatusItemIcon::image(
                    StatusItemIcon::face(state.symbol, state.countdown, state.total), size);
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
                const QString path = QStringLiteral("%1/tray-%2-%3-%4.png")
                                         .arg(folder, QLatin1String(state.name))
                                         .arg(size)
                                         .arg(QLatin1String(panelName));
                EXPECT_TRUE(strip.scaled(strip.size() * 4).save(path)) << path.toStdString();
            }
        }
    }
}

} // namespace
