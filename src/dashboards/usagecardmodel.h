#pragma once

#include "dashboards/usagerowlistmodel.h"
#include "tracker/usagesource.h"

#include <QObject>

struct DashboardState;

// The usage card: today's four largest apps or websites from the
// dashboard's last load, switched by the pills, with the empty note and the
// footnote. Changes at each load, not every second. The chosen source lives
// as long as the card.
//
// Owned by its ScreenTimeViewModel, whose state it reads. Main thread only.
class UsageCardModel : public QObject
{
    Q_OBJECT
    // "apps" or "websites", the pills' choice; starts at "apps".
    Q_PROPERTY(QString source READ sourceRawValue NOTIFY changed)
    // "By App" or "By Website".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(UsageRowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString emptyNote READ emptyNote NOTIFY changed)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)

public:
    explicit UsageCardModel(const DashboardState &state, QObject *parent = nullptr);

    UsageSource source() const { return m_source; }
    QString sourceRawValue() const { return UsageSources::rawValue(m_source); }
    QString title() const { return UsageRows::title(m_source); }
    UsageRowListModel *rows() { return &m_rows; }
    bool isEmpty() const { return m_rows.rowCount() == 0; }
    QString emptyNote() const;
    QString footnote() const { return UsageRows::footnote(m_source); }

    // A pill was chosen ("apps" or "websites"; other text is ignored). No query is made.
    Q_INVOKABLE void chooseSource(const QString &rawSource);
    void chooseSource(UsageSource source);
    // "See All": asks the dashboard to open the usage detail on the chosen source.
    Q_INVOKABLE void seeAll();

    void refresh();

Q_SIGNALS:
    void changed();
    void detailRequested(UsageSource source);

private:
    // Takes the rows of the chosen source; true when anything shown changed.
    bool apply();

    const DashboardState &m_state;
    UsageSource m_source = UsageSource::apps;
    bool m_hasLoaded = false;
    UsageRowListModel m_rows;
};
