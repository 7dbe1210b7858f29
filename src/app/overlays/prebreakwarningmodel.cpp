/*
 * Gives the warning card its values by asking the BreakEngine on each read, and passes the card's
 * three actions back to the engine, stamped with the Clock's current time. Nothing is cached: any
 * engine signal that can move a value re-emits the single changed signal, and QML then rereads
 * every property.
 */
#include "app/overlays/prebreakwarningmodel.h"

#include "app/overlays/snoozeoffers.h"
#include "engine/breakengine.h"
#include "platform/clock.h"

#include <cmath>

PreBreakWarningModel::PreBreakWarningModel(BreakEngine &engine, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_clock(clock)
{
    // All three engine signals feed one notification, so a config change (a new warning lead) also
    // refreshes progress and the title.
    connect(&engine, &BreakEngine::derivedValuesChanged, this, &PreBreakWarningModel::changed);
    connect(&engine, &BreakEngine::stateChanged, this, &PreBreakWarningModel::changed);
    connect(&engine, &BreakEngine::configChanged, this, &PreBreakWarningModel::changed);
}

int PreBreakWarningModel::secondsLeft() const
{
    // Rounded up so the card shows 1 until the break begins: 0.2 s left gives 1, and an overdue
    // break (negative time) gives 0.
    return int(qMax(0.0, std::ceil(m_engine.timeUntilNextBreak())));
}

QString PreBreakWarningModel::title() const
{
    return tr("Break in %n second(s)", nullptr, secondsLeft());
}

double PreBreakWarningModel::progress() const
{
    const double lead = m_engine.config().preBreakWarningLead;
    // A zero or negative lead would divide by zero, so the bar shows full instead.
    if (lead <= 0)
        return 1.0;
    // Example: a 10 s lead with 4 s left gives 1 - 0.4 = 0.6; more time left than the lead clamps
    // to 0.
    return std::clamp(1.0 - m_engine.timeUntilNextBreak() / lead, 0.0, 1.0);
}

QVariantList PreBreakWarningModel::snoozeOffers() const
{
    return SnoozeOffers::list(m_engine, QStringLiteral("+%1"));
}

void PreBreakWarningModel::dismiss()
{
    m_engine.dismissPreBreakWarning();
}

void PreBreakWarningModel::snooze(double seconds)
{
    m_engine.snooze(seconds, m_clock.now());
}

void PreBreakWarningModel::startNow()
{
    m_engine.beginBreak(m_clock.now());
}
