/*
 * Builds the list anew on each call from the engine's current permission, so nothing is kept
 * between calls.
 */
#include "app/overlays/snoozeoffers.h"

#include "engine/breakengine.h"
#include "engine/snoozeoption.h"

#include <QVariantMap>

QVariantList SnoozeOffers::list(const BreakEngine &engine, const QString &labelPattern)
{
    QVariantList offers;
    // A refused snooze gives an empty list, and QML then shows no snooze buttons.
    if (!engine.canSnooze())
        return offers;
    for (SnoozeOption::Value option : SnoozeOption::allCases) {
        const int minutes = SnoozeOption::minutes(option);
        // A 5-minute option gives 300.0 seconds, a double as snooze() takes.
        offers.append(QVariantMap {
            {QStringLiteral("label"), labelPattern.arg(minutes)},
            {QStringLiteral("spokenLabel"), SnoozeOption::spokenLabel(option)},
            {QStringLiteral("seconds"), minutes * 60.0},
        });
    }
    return offers;
}
