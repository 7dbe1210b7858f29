/*
 * Turns an EyeScore into the eye-score card's texts, tints and meter fills. of() sets the score
 * and rating from hasData() and bands of the score, builds three meters that stay empty without
 * data, then takes the advice from suggestionFor(). suggestionFor() returns the first rule that
 * applies, in this order: nothing active, no break due, stretch over target, under 80% kept, some
 * day past the screen-time target, else a steady week.
 */
#include "dashboards/eyescoretexts.h"

#include "dashboards/dashboardtext.h"
#include "engine/formatters.h"

#include <algorithm>

namespace
{

bool stretchOverTarget(const EyeScore &score)
{
    // Strictly greater: a stretch exactly at the target is not over it.
    return score.stretchTarget < score.longestStretch;
}

double stretchFraction(const EyeScore &score)
{
    // Written as a negation so a NaN stretch also reads as empty. For a positive stretch and
    // target the fill equals the score's stretch points over 20: 5400 against 3600 fills half.
    if (!(score.longestStretch > 0))
        return 0;
    if (score.stretchTarget <= 0)
        return 1;
    return std::clamp(2 - score.longestStretch / score.stretchTarget, 0.0, 1.0);
}

} // namespace

QString EyeScoreFace::suggestionFor(
    const EyeScore &score, double workInterval, double screenTimeTarget)
{
    // Checked before hasData(): both mean there is no score, but this one means nothing was
    // recorded at all, the next that days were active without any break coming due.
    if (score.activeDays == 0)
        return QStringLiteral("Nothing recorded yet. The score fills in as the week goes on.");
    if (!score.hasData())
        return QStringLiteral(
            "Nothing to score yet: no break has come due this week. The score fills in as "
            "the week goes on.");
    // "A break every X keeps it under Y" only holds while the work interval is
    // shorter than the stretch target; otherwise the next rule speaks.
    if (stretchOverTarget(score) && workInterval < score.stretchTarget) {
        return QStringLiteral("Your longest stretch today ran ")
            + Formatters::activeTime(score.longestStretch) + QStringLiteral(". A break every ")
            + Formatters::activeTime(workInterval) + QStringLiteral(" keeps it under ")
            + DashboardText::targetLabel(score.stretchTarget) + u'.';
    }
    // For instance 7 of 10 kept gives 0.7 and "You kept 70% of your breaks…".
    if (score.keptRatio < 0.8) {
        return QStringLiteral("You kept ") + DashboardText::percent(score.keptRatio)
            + QStringLiteral(" of your breaks this week. Postponing beats skipping \u2014 the "
                             "break still happens.");
    }
    // activeDays is at least 1 here because a break was due; with 3 of 5 days within an 18000
    // target this reads "2 of 5 days ran past your 5h target."
    if (double(score.daysWithinTarget) / double(score.activeDays) < 1) {
        return QString::number(score.activeDays - score.daysWithinTarget) + QStringLiteral(" of ")
            + QString::number(score.activeDays) + QStringLiteral(" days ran past your ")
            + DashboardText::targetLabel(screenTimeTarget) + QStringLiteral(" target.");
    }
    return QStringLiteral("Steady week: breaks kept, stretches short, every day inside target.");
}

EyeScoreFace EyeScoreFace::of(const EyeScore &score, double workInterval, double screenTimeTarget)
{
    EyeScoreFace face;
    const bool hasData = score.hasData();
    if (!hasData) {
        face.ratingText = QStringLiteral("No data yet");
        face.ratingTint = QStringLiteral("faint");
        face.scoreText = DashboardText::missing;
        face.scoreTint = QStringLiteral("faint");
    } else {
        face.scoreText = QString::number(score.score);
        face.scoreTint = QStringLiteral("ink");
        // Scores are whole numbers, so Good is 75 to 100, Fair 50 to 74 and Needs work below 50.
        if (score.score > 74) {
            face.ratingText = QStringLiteral("Good");
            face.ratingTint = QStringLiteral("accent");
        } else if (score.score >= 50) {
            face.ratingText = QStringLiteral("Fair");
            face.ratingTint = QStringLiteral("amber");
        } else {
            face.ratingText = QStringLiteral("Needs work");
            face.ratingTint = QStringLiteral("danger");
        }
    }

    // Without a score no meter shows a reading: a full bar beside "No data
    // yet" reads as a result the card does not have.
    const bool showsStretch = hasData && score.longestStretch > 0;
    // The stretch label names the target even without data; its meter turns amber only when a
    // shown stretch is over the target.
    face.meters = {
        {QStringLiteral("Breaks kept"),
            hasData ? DashboardText::percent(score.keptRatio) : DashboardText::missing,
            hasData ? std::clamp(score.keptRatio, 0.0, 1.0) : 0.0, QStringLiteral("accent")},
        {QStringLiteral("Longest stretch, ") + DashboardText::targetLabel(score.stretchTarget)
                + QStringLiteral(" target"),
            showsStretch ? Formatters::activeTime(score.longestStretch) : DashboardText::missing,
            showsStretch ? stretchFraction(score) : 0.0,
            showsStretch && stretchOverTarget(score) ? QStringLiteral("amber")
                                                     : QStringLiteral("accent")},
        {QStringLiteral("Days within target"),
            hasData ? QString::number(score.daysWithinTarget) + QStringLiteral(" of ")
                    + QString::number(score.activeDays)
                    : DashboardText::missing,
            hasData ? double(score.daysWithinTarget) / double(score.activeDays) : 0.0,
            QStringLiteral("accent")},
    };
    face.suggestion = suggestionFor(score, workInterval, screenTimeTarget);
    return face;
}
