#pragma once

#include "config/settingkey.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

// What smart pause detects. Not stored itself: each kind reads and writes its
// app list (desktop-entry ids without ".desktop") under its own key; a stored
// list replaces the built-in one entirely, and a key holding anything but a
// list of text reads as the built-in list. Main thread.
class SmartPauseKind
{
    Q_GADGET
public:
    enum Value { meetings, video, screenSharing, focusApps };
    Q_ENUM(Value)
    static constexpr std::array<Value, 4> allCases = {meetings, video, screenSharing, focusApps};

    static QString rawValue(Value kind);
    static std::optional<Value> fromRawValue(const QString &text);
    // The settings key of the kind's app list, e.g. "meetingAppBundleIDs",
    // whose default is the built-in list.
    static const SettingKey<QStringList> &listKey(Value kind);
    // The built-in list, in order. Empty for focusApps.
    static QStringList defaultBundleIDs(Value kind);
    // The stored list, or the built-in one when none is stored.
    static QStringList bundleIDs(Value kind);
    // Stores `ids` de-duplicated and sorted; an empty list is stored as empty.
    static void setBundleIDs(Value kind, const QStringList &ids);
};
