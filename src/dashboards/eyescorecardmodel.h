#pragma once

#include "dashboards/eyescoretexts.h"

#include <QObject>
#include <QVariantList>

struct DashboardState;

// The eye-score card: the score of the week chart's seven days (today live)
// with the loaded longest stretch, its rating, three meters and the advice,
// against the two target settings read at each refresh.
//
// Owned by its ScreenTimeViewModel, whose state it reads. Main thread only.
class EyeScoreCardModel : public QObject
{
    Q_OBJECT
    // The score in decimal, or "—" without data.
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString scoreTint READ scoreTint NOTIFY changed)
    // "Good", "Fair", "Needs work" or "No data yet".
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString ratingTint READ ratingTint NOTIFY changed)
    // ScoreMeterTile values: breaks kept, longest stretch, days within target.
    Q_PROPERTY(QVariantList meters READ metersVariant NOTIFY changed)
    Q_PROPERTY(QString suggestion READ suggestion NOTIFY changed)

public:
    explicit EyeScoreCardModel(const DashboardState &state, QObject *parent = nullptr);

    QString scoreText() const { return m_face.scoreText; }
    QString scoreTint() const { return m_face.scoreTint; }
    QString ratingText() const { return m_face.ratingText; }
    QString ratingTint() const { return m_face.ratingTint; }
    QList<ScoreMeterTile> meters() const { return m_face.meters; }
    QVariantList metersVariant() const { return toVariantList(m_face.meters); }
    QString suggestion() const { return m_face.suggestion; }
    EyeScore score() const { return m_score; }

    void refresh();

Q_SIGNALS:
    void changed();

private:
    const DashboardState &m_state;
    EyeScore m_score;
    EyeScoreFace m_face;
};
