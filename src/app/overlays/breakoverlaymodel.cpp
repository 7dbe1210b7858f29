/*
 * Serves one break overlay's texts and actions to QML. Each getter reads the engine, the settings
 * or the enforcement and Escape choices at call time; nothing is cached except the last Escape
 * press. The constructor funnels the engine's and Settings' change signals into the single
 * changed(), so QML re-reads every property. The actions call the engine with the clock's current
 * time. The display count defaults to a lambda counting OverlayWindowController::orderedScreens(),
 * and setDisplayCountSource() can replace it.
 */
#include "app/overlays/breakoverlaymodel.h"

#include "app/overlays/overlaywindowcontroller.h"
#include "app/overlays/snoozeoffers.h"
#include "config/settings.h"
#include "config/settingskeys.h"
#include "config/storedenums.h"
#include "engine/breakengine.h"
#include "engine/formatters.h"
#include "platform/clock.h"

#include <cmath>

namespace
{

// Skip delay at the balanced level, and the longest gap between two Escape presses that still
// makes a pair.
constexpr double kBalancedSkipDelaySeconds = 5;
constexpr qint64 kDoubleEscapeWindowMs = 1000;

} // namespace

BreakOverlayModel::BreakOverlayModel(BreakEngine &engine, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_clock(clock)
    , m_displayCount([] { return int(OverlayWindowController::orderedScreens().size()); })
{
    // Everything shown derives from these; one signal keeps QML bindings simple.
    connect(&engine, &BreakEngine::stateChanged, this, &BreakOverlayModel::changed);
    connect(&engine, &BreakEngine::derivedValuesChanged, this, &BreakOverlayModel::changed);
    connect(&engine, &BreakEngine::currentBreakIsLongChanged, this, &BreakOverlayModel::changed);
    connect(&engine, &BreakEngine::currentPhaseTotalChanged, this, &BreakOverlayModel::changed);
    connect(&engine, &BreakEngine::configChanged, this, &BreakOverlayModel::changed);
    // Any key fires this, since the skip button, enforcement level and Escape action all come from
    // settings.
    connect(Settings::instance(), &Settings::valueChanged, this, &BreakOverlayModel::changed);
}

void BreakOverlayModel::setDisplayCountSource(std::function<int()> source)
{
    m_displayCount = std::move(source);
    // Announced so the coverage note is read again with the new count.
    Q_EMIT changed();
}

bool BreakOverlayModel::isLong() const
{
    return m_engine.currentBreakIsLong();
}

QString BreakOverlayModel::caption() const
{
    if (!isLong())
        return {};
    // The whole caption, ordinal included, is upper-cased.
    return QStringLiteral("Long break · every %1 cycle")
        .arg(Formatters::ordinal(m_engine.config().longBreakEvery))
        .toUpper();
}

QString BreakOverlayModel::title() const
{
    return isLong() ? QStringLiteral("Stand up and walk") : QStringLiteral("Look 20 feet away");
}

QString BreakOverlayModel::subtitle() const
{
    if (!isLong()) {
        return QStringLiteral(
            "Blink slowly. Roll your shoulders. Nothing is being counted as screen time.");
    }
    // The break's own length, as its ring starts; the setting's before one
    // has begun.
    const double total = m_engine.currentPhaseTotal();
    // Before a break has begun, currentPhaseTotal() is 0, so the configured long break length is
    // used.
    return lengthSentence(total > 0 ? total : m_engine.config().longBreakDuration)
        + QStringLiteral(". Get water, look out a window, let your eyes refocus.");
}

QString BreakOverlayModel::lengthSentence(double seconds)
{
    static const char *const words[]
        = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};
    // "5 minutes", "1 minute 30 seconds": rounded up as the ring's countdown.
    const QString spoken = Formatters::spoken(seconds);
    // The negated test also sends NaN to the figures form, since both comparisons are false for
    // it.
    if (!(seconds > 0 && seconds <= 600))
        return spoken;
    // Rounded up before the whole-minute test. For example, 299.2 becomes 300, which is 5 minutes,
    // so the result is "Five" plus the spoken text from its first space on. For 90, 90 % 60 is 30,
    // so the figures stay.
    const int whole = int(std::ceil(seconds));
    if (whole % 60 != 0)
        return spoken;
    return QLatin1String(words[whole / 60 - 1]) + spoken.mid(spoken.indexOf(u' '));
}

double BreakOverlayModel::ringShare() const
{
    const double total = m_engine.currentPhaseTotal();
    // The share of the break still left, for example 15 s of 20 s gives 0.75; a total of 0 gives 0
    // instead of dividing by zero.
    return total > 0 ? m_engine.breakRemaining() / total : 0.0;
}

QString BreakOverlayModel::ringLabel() const
{
    return Formatters::countdown(m_engine.breakRemaining());
}

QString BreakOverlayModel::ringSpokenLabel() const
{
    return Formatters::spoken(m_engine.breakRemaining()) + QStringLiteral(" left in the break");
}

QVariantList BreakOverlayModel::snoozeOffers() const
{
    return SnoozeOffers::list(m_engine, QStringLiteral("+%1 min"));
}

bool BreakOverlayModel::showEndBreak() const
{
    return m_engine.canEndBreakEarly();
}

bool BreakOverlayModel::skipAllowedBySettings() const
{
    return Settings::value(SettingsKeys::showSkipButton);
}

bool BreakOverlayModel::showSkipGroup() const
{
    const auto level = EnforcementLevel::current();
    // The setting alone is not enough: the group shows only at the casual and balanced levels.
    return skipAllowedBySettings()
        && (level == EnforcementLevel::casual || level == EnforcementLevel::balanced);
}

bool BreakOverlayModel::canSkip() const
{
    return m_engine.canSkipCurrentBreak();
}

QString BreakOverlayModel::skipCountdownLabel() const
{
    // Only the balanced level waits. For example, at 1.3 s into the break, ceil(5 − 1.3) is 4,
    // giving "Skip in 4"; past 5 s the negative value clamps to 0.
    const double wait
        = EnforcementLevel::current() == EnforcementLevel::balanced ? kBalancedSkipDelaySeconds : 0;
    const double left = std::ceil(wait - m_engine.elapsedInCurrentBreak());
    return QStringLiteral("Skip in %1").arg(qMax<qint64>(0, qint64(left)));
}

QString BreakOverlayModel::coverageNote() const
{
    // The %n form lets translation pick the plural for the count.
    const QString displayPart = tr("%n display(s)", nullptr, m_displayCount());
    QString escapePart;
    switch (DoubleEscapeAction::current()) {
    case DoubleEscapeAction::nothing:
        escapePart = QStringLiteral("esc does nothing");
        break;
    case DoubleEscapeAction::skip:
        escapePart = QStringLiteral("esc twice to skip");
        break;
    case DoubleEscapeAction::snooze:
        escapePart = QStringLiteral("esc twice to snooze");
        break;
    }
    return QStringLiteral("covering ") + displayPart + QStringLiteral(" · ") + escapePart;
}

int BreakOverlayModel::cadenceDots() const
{
    // One dot per work interval in the long-break cycle, truncated to int.
    return int(m_engine.config().longBreakEvery);
}

QString BreakOverlayModel::cadenceText() const
{
    return QStringLiteral("%1 work intervals since the last long break").arg(cadenceDots());
}

bool BreakOverlayModel::showCadenceSkip() const
{
    return skipAllowedBySettings() && m_engine.canSkipCurrentBreak();
}

void BreakOverlayModel::snooze(double seconds)
{
    m_engine.snooze(seconds, m_clock.now());
}

void BreakOverlayModel::endBreak()
{
    m_engine.endBreakEarly(m_clock.now());
}

void BreakOverlayModel::skip()
{
    m_engine.skipCurrentBreak();
}

void BreakOverlayModel::escapePressed()
{
    const auto action = DoubleEscapeAction::current();
    // With no action, presses are not even remembered, so a pair never spans a change of this
    // setting.
    if (action == DoubleEscapeAction::nothing)
        return;
    const QDateTime now = m_clock.now();
    // Example: presses at 0 ms and 600 ms make a pair; a third at 900 ms starts a new pair because
    // the first two are cleared. Presses at 0 ms and 1200 ms make no pair: the second becomes the
    // new first.
    if (m_lastEscapePress.isValid() && m_lastEscapePress.msecsTo(now) < kDoubleEscapeWindowMs) {
        // The pair is used up whether or not the engine accepts the action.
        m_lastEscapePress = QDateTime();
        if (action == DoubleEscapeAction::skip)
            m_engine.skipCurrentBreak();
        else
            m_engine.snooze(Settings::value(SettingsKeys::snoozeDurationSeconds), now);
        return;
    }
    m_lastEscapePress = now;
}
