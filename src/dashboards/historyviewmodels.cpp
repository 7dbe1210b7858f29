/*
 * Builds the QML-created history models from the services in `ViewServices::current()`.
 * `UsageDetailSession` waits for `componentComplete`, so the `initialSource` set in QML is known
 * before its model is made.
 */
#include "dashboards/historyviewmodels.h"

#include "engine/breakengine.h"
#include "platform/localday.h"
#include "shell/viewservices.h"

BreakHistoryViewModel::BreakHistoryViewModel(QObject *parent)
    : BreakHistoryModel(ViewServices::current().engine, ViewServices::current().store, parent)
{
}

UsageDetailSession::UsageDetailSession(QObject *parent)
    : QObject(parent)
{
}

UsageDetailSession::~UsageDetailSession() = default;

void UsageDetailSession::componentComplete()
{
    const ViewServices &services = ViewServices::current();
    // "Today" is the day of the engine's last tick, fixed for this presentation.
    const QDateTime dayStart = LocalDay::startOf(services.engine->now());
    const UsageSource source
        = UsageSources::fromRawValue(m_initialSource).value_or(UsageSource::apps);
    // Owned by the session's `unique_ptr` with no QObject parent; it is destroyed with the
    // session.
    m_model = std::make_unique<UsageDetailModel>(
        services.store, dayStart, source, services.desktopEntries);
    Q_EMIT modelChanged();
}
