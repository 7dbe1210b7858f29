/*
 * Keeps the usage card's rows in step with the dashboard state and the chosen source: refresh()
 * and chooseSource() both rebuild the rows through apply(), and changed fires when something shown
 * differs.
 */
#include "dashboards/usagecardmodel.h"

#include "dashboards/dashboardstate.h"

UsageCardModel::UsageCardModel(const DashboardState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    refresh();
}

QString UsageCardModel::emptyNote() const
{
    return UsageRows::emptyNote(m_source, m_hasLoaded);
}

void UsageCardModel::chooseSource(const QString &rawSource)
{
    if (const std::optional<UsageSource> source = UsageSources::fromRawValue(rawSource))
        chooseSource(*source);
}

void UsageCardModel::chooseSource(UsageSource source)
{
    if (source == m_source)
        return;
    m_source = source;
    apply();
    // Emitted even when the rows come out the same, because the title, empty note and footnote
    // follow the source.
    Q_EMIT changed();
}

void UsageCardModel::seeAll()
{
    Q_EMIT detailRequested(m_source);
}

void UsageCardModel::refresh()
{
    if (apply())
        Q_EMIT changed();
}

bool UsageCardModel::apply()
{
    const LoadedHistory &history = m_state.history;
    const QList<UsageRow> rows = m_source == UsageSource::apps
        ? UsageRows::top(history.apps, m_state.services.desktopEntries)
        : UsageRows::top(history.websites);
    // When both the rows and the load state are unchanged, the model is left alone, so a refresh
    // at each load does not disturb the list.
    if (rows == m_rows.rows() && history.hasLoaded == m_hasLoaded)
        return false;
    m_hasLoaded = history.hasLoaded;
    m_rows.setRows(rows);
    return true;
}
