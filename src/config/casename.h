#pragma once

#include <QMetaEnum>
#include <QString>

#include <optional>
#include <type_traits>

// A stored enumeration's text is its case name, the enumerator's own name as
// Q_ENUM registers it: one table both ways for settings.json and the views.

// The case name of `value`, e.g. "balanced".
template<typename E> QString caseName(E value)
{
    static_assert(std::is_enum_v<E>, "case names are for enumerations");
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(value));
}

// The case named exactly `text` (case-sensitive), if any.
template<typename E> std::optional<E> caseNamed(const QString &text)
{
    static_assert(std::is_enum_v<E>, "case names are for enumerations");
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    bool ok = false;
    const int number = meta.keyToValue(text.toLatin1().constData(), &ok);
    // keyToValue also accepts scoped names ("Value::dark"): only the exact case name counts.
    if (!ok || QLatin1String(meta.valueToKey(number)) != text)
        return std::nullopt;
    return static_cast<E>(number);
}
