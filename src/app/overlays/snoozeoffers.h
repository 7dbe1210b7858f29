#pragma once

#include <QString>
#include <QVariantList>

class BreakEngine;

// The snooze choices a break overlay and the warning panel offer, one per
// SnoozeOption in order, as QML reads them:
// [{label, spokenLabel: "Snooze 1 minute", seconds: 60}, …]. Empty while the
// engine refuses a snooze. `labelPattern` turns the minutes (%1) into the
// button's label ("+%1 min", "+%1").
namespace SnoozeOffers
{
QVariantList list(const BreakEngine &engine, const QString &labelPattern);
}
