#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class DesktopEntryResolver;

// The kind of use an app is put under in the usage detail. Each app's
// category is suggested by a built-in table of desktop-entry ids, else by the
// menu categories of the app's desktop entry (AppCategoryTable), unless the
// user chose another one: those choices are stored under "appCategoryOverrides"
// as a map of app id → category raw value, read afresh on every call so a
// change is seen by the very next lookup. Nothing else reads or writes them.
// Main thread (the settings facade is).
class AppCategory
{
    Q_GADGET
public:
    enum Value { work, communication, browsing, media, utilities, other };
    Q_ENUM(Value)
    static constexpr std::array<Value, 6> allCases
        = {work, communication, browsing, media, utilities, other};

    // "work", "communication", …, "other".
    static QString rawValue(Value category);
    // The case whose raw value is exactly `text`, else none ("Other" and "" give none).
    static std::optional<Value> fromRawValue(const QString &text);
    // "Work", "Communication", "Browsing", "Media", "Utilities", "Uncategorised".
    static QString title(Value category);
    // A freedesktop icon-theme name drawn beside the title.
    static QString symbolName(Value category);

    // The user's override when it names a category, else the suggestion,
    // else `other`. Ids match exactly, case included.
    static Value category(const QString &appId, const DesktopEntryResolver *entries = nullptr);
    // The built-in table's entry for `appId`, else what the Categories= of
    // its desktop entry in `entries` suggest (none without `entries`).
    static std::optional<Value> suggestion(
        const QString &appId, const DesktopEntryResolver *entries = nullptr);
    // True when a text override is stored for `appId`, whatever the text says.
    static bool hasOverride(const QString &appId);
    // Stores `category` as the override of `appId`, also when it equals the
    // table's suggestion.
    static void setCategory(Value category, const QString &appId);
    // Removes the override of `appId`; the map is written back even when
    // nothing changed, and stays stored when it becomes empty.
    static void clearOverride(const QString &appId);

    // The readable overrides: every stored entry whose value is text. An
    // entry holding anything else is skipped on its own; a stored value that
    // is no map reads as no overrides.
    static QHash<QString, QString> overrides();
};
