/*
 * Table-driven tests for the dashboard card texts. Usage rows are checked for the top four sized
 * against the first, time on an unknown display joined to the app's row, and names taken from
 * desktop entries. The other tables cover the reload token's steps, the hero face's ring and lines
 * for each break state, and the eye-score rating, advice and meters. Each test builds inputs, runs
 * a pure text or layout function and compares the results field by field, with SCOPED_TRACE naming
 * the row that failed. Bad numbers (NaN, negative) appear throughout to check that they draw or
 * count as nothing.
 */
#include "dashboards/eyescoretexts.h"
#include "dashboards/herotexts.h"
#include "dashboards/reloadtoken.h"
#include "dashboards/usagerows.h"
#include "engine/breakenginetime.h"
#include "platform/desktopentryresolver.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Bundle IDs are numbered from 0, and displays alternate 1, 2, 1…, so the second row's ID ends in
// "#2".
QList<AppUsageSummary> apps(std::initializer_list<double> seconds)
{
    QList<AppUsageSummary> list;
    int i = 0;
    for (double s : seconds) {
        list.append({QStringLiteral("org.example.App%1").arg(i), QStringLiteral("App %1").arg(i),
            i % 2 + 1, s});
        ++i;
    }
    return list;
}
} // namespace

// Each fraction is a row's seconds over the first row's, for example 600, 300, 150 giving 1, 0.5,
// 0.25. A first row under 1 second sizes against 1 instead, so 0.5 and 0.25 keep their values. A
// NaN first row draws as 0 and also sizes the rest against 1.
TEST(UsageRows, TopFourSizedAgainstTheFirst)
{
    struct Row {
        const char *name;
        QList<double> seconds;
        QList<double> fractions;
    };
    const Row rows[] = {
        {"empty", {}, {}},
        {"one to three rows show as they are", {600, 300, 150}, {1, 0.5, 0.25}},
        {"only the first four of twenty",
            {2000, 1000, 500, 400, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300,
                300, 300, 300},
            {1, 0.5, 0.25, 0.2}},
        {"a first row under a second sizes against 1", {0.5, 0.25}, {0.5, 0.25}},
        {"a NaN first row sizes against 1", {notANumber, 0.5}, {0, 0.5}},
        {"a NaN later row draws empty", {100, notANumber}, {1, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QList<AppUsageSummary> list;
        for (double s : row.seconds) {
            // Every row is on display 1, so each ID is the bundle ID followed by "#1".
            list.append({QStringLiteral("org.example.App%1").arg(list.size()),
                QStringLiteral("App"), 1, s});
        }
        const QList<UsageRow> got = UsageRows::top(list);
        ASSERT_EQ(got.size(), row.fractions.size());
        for (qsizetype r = 0; r < got.size(); ++r) {
            EXPECT_DOUBLE_EQ(got[r].fraction, row.fractions[r]) << r;
            EXPECT_EQ(got[r].id, QStringLiteral("org.example.App%1#1").arg(r));
        }
    }
}

TEST(UsageRows, AppOnTwoDisplaysAndWebsites)
{
    const QList<UsageRow> twoDisplays = UsageRows::top(apps({90, 60}));
    EXPECT_EQ(twoDisplays[0].id, "org.example.App0#1");
    EXPECT_EQ(twoDisplays[1].id, "org.example.App1#2");

    const QList<UsageRow> sites = UsageRows::top(QList<WebsiteUsageSummary> {
        {QStringLiteral("example.org"), 40}, {QStringLiteral("kde.org"), 10}});
    // Websites use the domain as both ID and name. 10 seconds against the first row's 40 gives a
    // fraction of 0.25.
    EXPECT_EQ(sites[1], (UsageRow {"kde.org", "kde.org", 10, 0.25}));
}

// Display 0 stands for an unknown display. Its seconds join the same app's row on a known display,
// the one with the most time, for example 840 + 19 = 859. With no known display, the app keeps its
// own "#0" row.
TEST(UsageRows, TimeOnAnUnknownDisplayJoinsItsAppsRow)
{
    const auto app = [](const char *bundle, qint64 display, double seconds) {
        return AppUsageSummary {
            QString::fromLatin1(bundle), QString::fromLatin1(bundle), display, seconds};
    };
    struct Row {
        const char *name;
        QList<AppUsageSummary> stored; // as the store orders them, largest first
        QStringList ids;
        QList<double> seconds;
    };
    const Row rows[] = {
        {"the seconds before the display was known join the app's row",
            {app("farlook", 7, 840), app("code", 7, 300), app("farlook", 0, 19)},
            {"farlook#7", "code#7"}, {859, 300}},
        {"an app seen on no known display keeps its row",
            {app("code", 7, 300), app("farlook", 0, 19)}, {"code#7", "farlook#0"}, {300, 19}},
        {"on two displays: the one with more time takes them",
            {app("code", 3, 500), app("code", 7, 200), app("code", 0, 60)}, {"code#3", "code#7"},
            {560, 200}},
        {"joining moves the app up the list",
            {app("mail", 7, 120), app("code", 0, 100), app("code", 7, 50)}, {"code#7", "mail#7"},
            {150, 120}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<UsageRow> got = UsageRows::top(row.stored);
        ASSERT_EQ(got.size(), row.ids.size());
        for (qsizetype r = 0; r < got.size(); ++r) {
            EXPECT_EQ(got[r].id, row.ids[r]);
            EXPECT_DOUBLE_EQ(got[r].seconds, row.seconds[r]);
        }
    }
}

// A desktop entry's Name replaces the recorded name. An app with no entry, or a call with no
// resolver, keeps the name as recorded.
TEST(UsageRows, AppsGoByTheirDesktopEntriesNames)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("applications")));
    QFile entry(data.filePath(QStringLiteral("applications/org.gnome.Nautilus.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Files\n");
    entry.close();
    const DesktopEntryResolver entries({data.path()});
    // As recorded: the window class, and an app that has no entry.
    const QList<AppUsageSummary> recorded {
        {QStringLiteral("org.gnome.Nautilus"), QStringLiteral("org.gnome.Nautilus"), 1, 90},
        {QStringLiteral("org.example.Gone"), QStringLiteral("Gone"), 1, 60}};
    const QList<UsageRow> rows = UsageRows::top(recorded, &entries);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, "Files");
    EXPECT_EQ(rows[1].name, "Gone");
    EXPECT_EQ(UsageRows::top(recorded)[0].name, "org.gnome.Nautilus") << "no entries: as recorded";
}

TEST(UsageRows, TitlesNotesAndSources)
{
    // Apps show an ellipsis until loaded, then a note. Websites always show the same hint.
    EXPECT_EQ(UsageRows::emptyNote(UsageSource::apps, false), "\u2026");
    EXPECT_EQ(UsageRows::emptyNote(UsageSource::apps, true), "Nothing attributed yet.");
    for (bool loaded : {false, true})
        EXPECT_EQ(UsageRows::emptyNote(UsageSource::websites, loaded),
            "No website time yet. Turn a browser on in Settings \u203a Website Stats.");
    EXPECT_EQ(UsageRows::title(UsageSource::websites), "By Website");

    // Every source survives a round trip through its raw value.
    for (UsageSource source : UsageSources::all)
        EXPECT_EQ(UsageSources::fromRawValue(UsageSources::rawValue(source)), source);
    // Near misses, including a trailing space, map to no source.
    for (const char *text : {"", "Apps", "sites", "websites "})
        EXPECT_FALSE(UsageSources::fromRawValue(QString::fromUtf8(text))) << text;
}

// The table shows a completed break adding 10000 and a skipped one 100, while active time adds a
// step count. For example, 1 completed, 1 skipped and 61 s give 10000 + 100 + 2 = 10102, and NaN
// or negative time adds 0.
TEST(ReloadToken, ChangesExactlyAtTheSteps)
{
    struct Row {
        const char *name;
        qint64 completed, skipped;
        double active;
        qint64 token;
    };
    const Row rows[] = {
        {"a fresh day", 0, 0, 0, 0},
        {"31 s", 0, 0, 31, 1},
        {"59 s is the same step as 31 s", 0, 0, 59, 1},
        {"61 s crosses 60", 0, 0, 61, 2},
        {"a completed break", 1, 0, 61, 10002},
        {"a skipped break", 1, 1, 61, 10102},
        {"NaN active time counts nothing", 1, 1, notANumber, 10100},
        {"negative active time counts nothing", 0, 0, -90, 0},
    };
    for (const Row &row : rows)
        EXPECT_EQ(reloadToken(row.completed, row.skipped, row.active), row.token) << row.name;
}

TEST(HeroFace, RingAndLinesByState)
{
    // The time is built in local time and `at` is formatted by the same helper, so the expected
    // texts do not depend on the zone.
    const QDateTime nextBreak = QDateTime(QDate(2026, 5, 4), QTime(10, 20)).toUTC();
    const QString at = BreakEngineTime::shortTime(nextBreak);
    struct Row {
        const char *name;
        HeroFace::Inputs in;
        HeroFace expected;
    };
    const auto inputs = [&](BreakState state) {
        HeroFace::Inputs in;
        in.state = state;
        in.phaseProgress = 0.25;
        in.timeUntilNextBreak = 900;
        in.breakRemaining = 12;
        return in;
    };
    HeroFace::Inputs working = inputs(BreakState::working(nextBreak));
    working.nextBreakAt = nextBreak;
    HeroFace::Inputs longNext = working;
    longNext.isNextBreakLong = true;
    // A 19.2-second long break, which the advice below still states as the short "20 seconds" (as
    // the row's name says, rounded up).
    longNext.breakDuration = 19.2;
    HeroFace::Inputs longBreak = inputs(BreakState::onBreak(nextBreak));
    longBreak.currentBreakIsLong = true;
    HeroFace::Inputs timedPause = inputs(BreakState::paused(PauseReason::manual));
    timedPause.pausedUntil = nextBreak;
    const QString advice20
        = "20 seconds, look 20 feet away. Held back during calls, video and idle time.";

    // Working and break states show 1 − phaseProgress = 0.75 of the ring. Paused and idle show a
    // full ring. The headline counts down 900 s to the next break ("15 minutes"), or 12 s of the
    // break.
    const Row rows[] = {
        {"working", working,
            {0.75, 900, "to next break", "Short break at " + at, advice20,
                "15 minutes to the next break"}},
        {"the next break is long; the advice names the short one, rounded up", longNext,
            {0.75, 900, "to next break", "Long break at " + at, advice20,
                "15 minutes to the next break"}},
        {"warning without a next break", inputs(BreakState::preBreakWarning()),
            {0.75, 900, "to next break", "Next break scheduled", advice20,
                "15 minutes to the next break"}},
        {"on a break", inputs(BreakState::onBreak(nextBreak)),
            {0.75, 12, "of this break", "Break in progress",
                "Look about twenty feet away until the ring runs out.",
                "12 seconds left in the break"}},
        {"on a long break", longBreak,
            {0.75, 12, "of this break", "Long break in progress",
                "Look about twenty feet away until the ring runs out.",
                "12 seconds left in the break"}},
        {"paused for an hour", timedPause,
            {1, 900, "paused", "Paused by you. Resume when ready.", "Resumes at " + at + ".",
                "Paused, 15 minutes to the next break"}},
        {"paused from the popover", inputs(BreakState::paused(PauseReason::manual)),
            {1, 900, "paused", "Paused by you. Resume when ready.", "Resume when you are ready.",
                "Paused, 15 minutes to the next break"}},
        {"screen locked", inputs(BreakState::paused(PauseReason::screenLocked)),
            {1, 900, "paused", "Screen locked. Resumes on unlock.", "Resumes on its own.",
                "Paused, 15 minutes to the next break"}},
        {"idle", inputs(BreakState::idle()),
            {1, 900, "not running", "Timer is not running", "Start the timer from the tray icon.",
                "Timer is not running"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const HeroFace got = HeroFace::of(row.in);
        EXPECT_DOUBLE_EQ(got.ringRemaining, row.expected.ringRemaining);
        EXPECT_EQ(got.headlineSeconds, row.expected.headlineSeconds);
        EXPECT_EQ(got.ringCaption, row.expected.ringCaption);
        EXPECT_EQ(got.headline, row.expected.headline);
        EXPECT_EQ(got.subhead, row.expected.subhead);
        EXPECT_EQ(got.ringSpokenLabel, row.expected.ringSpokenLabel);
    }
    // Negative and NaN lengths both read as 0 seconds.
    EXPECT_EQ(HeroFace::breakLengthAdvice(-5).left(10), "0 seconds,");
    EXPECT_EQ(HeroFace::breakLengthAdvice(notANumber).left(10), "0 seconds,");
}

TEST(EyeScoreFace, RatingMetersAndAdvice)
{
    // The helper copies `active` into the last field as well. The "no break due yet" row below
    // writes the struct out by hand to set that field to 0.
    const auto score = [](qint64 value, double kept, qint64 within, qint64 active,
                           double longest = 1800, double stretchTarget = 3600) {
        return EyeScore {value, kept, within, active, longest, stretchTarget, active};
    };
    struct Row {
        const char *name;
        EyeScore score;
        double workInterval;
        const char *rating;
        const char *suggestion;
    };
    // Ratings: 75 and up is Good, 50 to 74 Fair, below 50 Needs work. Advice goes by the first
    // rule that applies: the longest stretch over its target, when the work interval is shorter
    // than the target; then kept share under 0.8; then days over the 18000 s (5h) daily target;
    // then the steady-week text.
    const Row rows[] = {
        {"no data", score(0, 0, 0, 0, 0), 1200, "No data yet",
            "Nothing recorded yet. The score fills in as the week goes on."},
        {"75 is good", score(75, 0.9, 5, 5), 1200, "Good",
            "Steady week: breaks kept, stretches short, every day inside target."},
        {"74 is fair; a stretch at the target is within it", score(74, 0.9, 5, 5, 3600), 1200,
            "Fair", "Steady week: breaks kept, stretches short, every day inside target."},
        {"50 is fair; one second over the target gives the stretch advice",
            score(50, 0.9, 5, 5, 3601), 1200, "Fair",
            "Your longest stretch today ran 1 h 00 m. A break every 20 m keeps it under 1h."},
        {"the stretch advice wins over kept share and days", score(49, 0.1, 1, 5, 5400), 1200,
            "Needs work",
            "Your longest stretch today ran 1 h 30 m. A break every 20 m keeps it under 1h."},
        {"a work interval at the stretch target cannot keep it under: next rule",
            score(49, 0.1, 1, 5, 5400), 3600, "Needs work",
            "You kept 10% of your breaks this week. Postponing beats skipping \u2014 the break "
            "still happens."},
        {"a longer work interval: next rule", score(90, 0.9, 3, 5, 5400), 5400, "Good",
            "2 of 5 days ran past your 5h target."},
        {"no work interval keeps a stretch under a target of 0: next rule",
            score(60, 0.9, 5, 5, 60, 0), 1200, "Fair",
            "Steady week: breaks kept, stretches short, every day inside target."},
        {"kept exactly 0.8 skips the kept rule", score(80, 0.8, 5, 5), 1200, "Good",
            "Steady week: breaks kept, stretches short, every day inside target."},
        {"kept 0.79", score(70, 0.79, 5, 5), 1200, "Fair",
            "You kept 79% of your breaks this week. Postponing beats skipping \u2014 the break "
            "still happens."},
        {"screen time but no break due yet", {0, 0, 5, 5, 0, 3600, 0}, 1200, "No data yet",
            "Nothing to score yet: no break has come due this week. The score fills in as the "
            "week goes on."},
        {"one skipped break", score(50, 0, 5, 5), 1200, "Fair",
            "You kept 0% of your breaks this week. Postponing beats skipping \u2014 the break "
            "still happens."},
        {"two of five days over", score(83, 0.9, 3, 5), 1200, "Good",
            "2 of 5 days ran past your 5h target."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const EyeScoreFace face = EyeScoreFace::of(row.score, row.workInterval, 18000);
        EXPECT_EQ(face.ratingText, row.rating);
        EXPECT_EQ(face.suggestion, QString::fromUtf8(row.suggestion));
    }
}

// Kept shows as a rounded percentage (0.875 → 88%) with the share as its fill. Days show "within
// of active", filled 4/5 = 0.8. The stretch fills 1 at or under its target, 0.5 at one and a half
// times it and 0 at twice or more, and turns amber once over the target.
TEST(EyeScoreFace, Meters)
{
    struct Row {
        const char *name;
        EyeScore score;
        ScoreMeterTile kept, stretch, days;
    };
    // With a score of 0, every meter shows an em dash with an empty fill, whatever the stretch so
    // far.
    const Row rows[] = {
        {"nothing recorded", {0, 0, 0, 0, 0, 3600}, {"Breaks kept", "\u2014", 0, "accent"},
            {"Longest stretch, 1h target", "\u2014", 0, "accent"},
            {"Days within target", "\u2014", 0, "accent"}},
        // A new install: no score, so no meter shows a reading, not even the
        // stretch so far.
        {"screen time but no break due yet", {0, 0, 2, 2, 840, 3600, 0},
            {"Breaks kept", "\u2014", 0, "accent"},
            {"Longest stretch, 1h target", "\u2014", 0, "accent"},
            {"Days within target", "\u2014", 0, "accent"}},
        {"no score and a stretch over its target", {0, 0, 1, 1, 5400, 3600, 0},
            {"Breaks kept", "\u2014", 0, "accent"},
            {"Longest stretch, 1h target", "\u2014", 0, "accent"},
            {"Days within target", "\u2014", 0, "accent"}},
        {"a stretch exactly at the target", {88, 0.875, 4, 5, 3600, 3600, 8},
            {"Breaks kept", "88%", 0.875, "accent"},
            {"Longest stretch, 1h target", "1 h 00 m", 1, "accent"},
            {"Days within target", "4 of 5", 0.8, "accent"}},
        {"one and a half times the target", {88, 1, 5, 5, 5400, 3600, 5},
            {"Breaks kept", "100%", 1, "accent"},
            {"Longest stretch, 1h target", "1 h 30 m", 0.5, "amber"},
            {"Days within target", "5 of 5", 1, "accent"}},
        {"twice the target or more", {88, 1, 5, 5, 9000, 3600, 5},
            {"Breaks kept", "100%", 1, "accent"},
            {"Longest stretch, 1h target", "2 h 30 m", 0, "amber"},
            {"Days within target", "5 of 5", 1, "accent"}},
        {"a stretch target of 0", {70, 1, 1, 1, 60, 0, 2}, {"Breaks kept", "100%", 1, "accent"},
            {"Longest stretch, 0m target", "1 m", 1, "amber"},
            {"Days within target", "1 of 1", 1, "accent"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const EyeScoreFace face = EyeScoreFace::of(row.score, 1200, 18000);
        ASSERT_EQ(face.meters.size(), 3);
        EXPECT_EQ(face.meters[0], row.kept);
        EXPECT_EQ(face.meters[1], row.stretch);
        EXPECT_EQ(face.meters[2], row.days);
    }
    // A default EyeScore gets the em dash and faint tints for both the score and the rating.
    const EyeScoreFace none = EyeScoreFace::of({}, 1200, 18000);
    EXPECT_EQ(none.scoreText, "\u2014");
    EXPECT_EQ(none.scoreTint, "faint");
    EXPECT_EQ(none.ratingTint, "faint");
}
