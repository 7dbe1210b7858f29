#include "store/pausereason.h"

#include <QMetaEnum>

QString rawValue(PauseReason reason)
{
    return QString::fromLatin1(QMetaEnum::fromType<PauseReason>().valueToKey(int(reason)));
}

std::optional<PauseReason> pauseReasonFromRawValue(const QString &text)
{
    // Each case by its exact name: QMetaEnum::keyToValue() would also take
    // a qualified one ("PauseReason::manual").
    for (const PauseReason reason : allPauseReasons) {
        if (text == rawValue(reason))
            return reason;
    }
    return std::nullopt;
}
