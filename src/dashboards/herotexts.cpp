/*
 * Builds the hero card's ring values and its two lines of text from a snapshot of the engine.
 * ringOf() maps each break state to the ring's fill, seconds, caption and spoken label, and
 * wordsOf() picks the headline and advice for the same states. of() joins the two. wordsKeyOf()
 * gathers the inputs wordsOf() reads, plus the system zone, so a caller can rebuild the words only
 * when that key changes.
 */
#include "dashboards/herotexts.h"

#include "engine/breakenginetime.h"
#include "engine/formatters.h"
#include "engine/pausemessage.h"
#include "platform/localday.h"

#include <cmath>

QString HeroFace::breakLengthAdvice(double breakDuration)
{
    // Rounded up and bounded so the text is a plain whole number: 20.2 gives "21", a NaN or
    // negative length gives "0", and an infinite one stops at the cap.
    const double seconds = std::ceil(breakDuration);
    const double shown = seconds > 0 ? std::min(seconds, 1e15) : 0;
    return QString::number(shown, 'f', 0)
        + QStringLiteral(
            " seconds, look 20 feet away. Held back during calls, video and idle time.");
}

namespace
{

QString nextBreakLine(const HeroFace::Inputs &in)
{
    // Without a scheduled time the line names no kind of break.
    if (!in.nextBreakAt.isValid())
        return QStringLiteral("Next break scheduled");
    return (in.isNextBreakLong ? QStringLiteral("Long break") : QStringLiteral("Short break"))
        + QStringLiteral(" at ") + BreakEngineTime::shortTime(in.nextBreakAt);
}

QString pauseAdvice(const HeroFace::Inputs &in)
{
    if (in.pausedUntil.isValid())
        return QStringLiteral("Resumes at ") + BreakEngineTime::shortTime(in.pausedUntil) + u'.';
    // Only a manual pause waits for the user; any other reason is described as ending by itself.
    return in.state.reason() == PauseReason::manual ? QStringLiteral("Resume when you are ready.")
                                                    : QStringLiteral("Resumes on its own.");
}

} // namespace

HeroFace HeroFace::of(const Inputs &in)
{
    HeroFace face = ringOf(in);
    const Words words = wordsOf(in);
    face.headline = words.headline;
    face.subhead = words.subhead;
    return face;
}

HeroFace HeroFace::ringOf(const Inputs &in)
{
    HeroFace face;
    switch (in.state.kind()) {
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        // The ring empties as the phase runs: a progress of 0.25 leaves 0.75.
        face.ringRemaining = 1 - in.phaseProgress;
        face.headlineSeconds = in.timeUntilNextBreak;
        face.ringCaption = QStringLiteral("to next break");
        face.ringSpokenLabel
            = Formatters::spoken(in.timeUntilNextBreak) + QStringLiteral(" to the next break");
        break;
    case BreakState::Kind::onBreak:
        face.ringRemaining = 1 - in.phaseProgress;
        face.headlineSeconds = in.breakRemaining;
        face.ringCaption = QStringLiteral("of this break");
        face.ringSpokenLabel
            = Formatters::spoken(in.breakRemaining) + QStringLiteral(" left in the break");
        break;
    case BreakState::Kind::paused:
        // A pause holds the ring full while the headline still counts to the next break.
        face.ringRemaining = 1;
        face.headlineSeconds = in.timeUntilNextBreak;
        face.ringCaption = QStringLiteral("paused");
        face.ringSpokenLabel = QStringLiteral("Paused, ")
            + Formatters::spoken(in.timeUntilNextBreak) + QStringLiteral(" to the next break");
        break;
    case BreakState::Kind::idle:
        // Idle also carries timeUntilNextBreak as its seconds, though the caption says not
        // running.
        face.ringRemaining = 1;
        face.headlineSeconds = in.timeUntilNextBreak;
        face.ringCaption = QStringLiteral("not running");
        face.ringSpokenLabel = QStringLiteral("Timer is not running");
        break;
    }
    return face;
}

HeroFace::Words HeroFace::wordsOf(const Inputs &in)
{
    switch (in.state.kind()) {
    case BreakState::Kind::working:
    case BreakState::Kind::preBreakWarning:
        return {nextBreakLine(in), breakLengthAdvice(in.breakDuration)};
    case BreakState::Kind::onBreak:
        return {in.currentBreakIsLong ? QStringLiteral("Long break in progress")
                                      : QStringLiteral("Break in progress"),
            QStringLiteral("Look about twenty feet away until the ring runs out.")};
    case BreakState::Kind::paused:
        return {pauseMessage(in.state.reason()), pauseAdvice(in)};
    case BreakState::Kind::idle:
        // Idle falls through to the shared text after the switch.
        break;
    }
    return {QStringLiteral("Timer is not running"),
        QStringLiteral("Start the timer from the tray icon.")};
}

HeroFace::WordsKey HeroFace::wordsKeyOf(const Inputs &in)
{
    // Times in the words belong to the system zone, so a change of zone alone must rebuild them
    // even while every engine value stays the same.
    return {in.state, in.nextBreakAt, in.pausedUntil, in.isNextBreakLong, in.currentBreakIsLong,
        in.breakDuration, LocalDay::systemZoneId()};
}
