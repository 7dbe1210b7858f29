/*
 * Registers the five card model classes with QML under their own type names, each through an empty
 * gadget that names its class with QML_FOREIGN. Each is marked uncreatable, so QML can use
 * instances handed to it through properties, but an attempt to construct one fails with the given
 * message.
 */
#pragma once

// The card models QML reaches through ScreenTimePageModel's properties,
// named for QML and qmllint; QML never creates them.

#include "dashboards/eyescorecardmodel.h"
#include "dashboards/herocardmodel.h"
#include "dashboards/usagecardmodel.h"
#include "dashboards/usagerowlistmodel.h"
#include "dashboards/weekchartmodel.h"

#include <QtQml/qqml.h>

// The gadget holds no data; it only carries the registration macros.
struct HeroCardModelForeign {
    Q_GADGET
    QML_FOREIGN(HeroCardModel)
    QML_NAMED_ELEMENT(HeroCardModel)
    QML_UNCREATABLE("Owned by the screen-time page's model.")
};

struct WeekChartModelForeign {
    Q_GADGET
    QML_FOREIGN(WeekChartModel)
    QML_NAMED_ELEMENT(WeekChartModel)
    QML_UNCREATABLE("Owned by the screen-time page's model.")
};

struct EyeScoreCardModelForeign {
    Q_GADGET
    QML_FOREIGN(EyeScoreCardModel)
    QML_NAMED_ELEMENT(EyeScoreCardModel)
    QML_UNCREATABLE("Owned by the screen-time page's model.")
};

struct UsageCardModelForeign {
    Q_GADGET
    QML_FOREIGN(UsageCardModel)
    QML_NAMED_ELEMENT(UsageCardModel)
    QML_UNCREATABLE("Owned by the screen-time page's model.")
};

struct UsageRowListModelForeign {
    Q_GADGET
    QML_FOREIGN(UsageRowListModel)
    QML_NAMED_ELEMENT(UsageRowListModel)
    QML_UNCREATABLE("Owned by the screen-time page's model.")
};
