#pragma once

#include "store/pausereason.h"

#include <QDateTime>
#include <QObject>

// The engine's phase: working(endsAt), onBreak(endsAt), paused(reason), idle
// or preBreakWarning. A value type; two states are equal when their kinds and
// the payload of that kind are equal (the payload of other kinds is ignored).
// Views read `kind` plus `endsAt` or `pauseReason`.
class BreakState
{
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    // The end of a work interval or break; invalid in the other kinds.
    Q_PROPERTY(QDateTime endsAt READ endsAt CONSTANT)
    // The pause reason's raw value ("manual", "screenLocked", …); empty unless paused.
    Q_PROPERTY(QString pauseReason READ pauseReasonName CONSTANT)
public:
    enum class Kind { working, onBreak, paused, idle, preBreakWarning };
    Q_ENUM(Kind)

    BreakState() = default; // idle
    static BreakState working(const QDateTime &endsAt) { return {Kind::working, endsAt, {}}; }
    static BreakState onBreak(const QDateTime &endsAt) { return {Kind::onBreak, endsAt, {}}; }
    static BreakState paused(PauseReason reason) { return {Kind::paused, {}, reason}; }
    static BreakState idle() { return {}; }
    static BreakState preBreakWarning() { return {Kind::preBreakWarning, {}, {}}; }

    Kind kind() const { return m_kind; }
    QDateTime endsAt() const { return m_endsAt; }
    PauseReason reason() const { return m_reason; }
    QString pauseReasonName() const
    {
        return m_kind == Kind::paused ? rawValue(m_reason) : QString();
    }

    bool isWorking() const { return m_kind == Kind::working; }
    bool isOnBreak() const { return m_kind == Kind::onBreak; }
    bool isPaused() const { return m_kind == Kind::paused; }
    bool isIdle() const { return m_kind == Kind::idle; }
    bool isPreBreakWarning() const { return m_kind == Kind::preBreakWarning; }

    bool operator==(const BreakState &other) const
    {
        if (m_kind != other.m_kind)
            return false;
        switch (m_kind) {
        case Kind::working:
        case Kind::onBreak:
            return m_endsAt == other.m_endsAt;
        case Kind::paused:
            return m_reason == other.m_reason;
        case Kind::idle:
        case Kind::preBreakWarning:
            return true;
        }
        return true;
    }
    bool operator!=(const BreakState &other) const { return !(*this == other); }

private:
    BreakState(Kind kind, const QDateTime &endsAt, PauseReason reason)
        : m_kind(kind)
        , m_endsAt(endsAt)
        , m_reason(reason)
    {
    }

    Kind m_kind = Kind::idle;
    QDateTime m_endsAt;
    PauseReason m_reason = PauseReason::manual;
};

Q_DECLARE_METATYPE(BreakState)
