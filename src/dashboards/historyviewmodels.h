#pragma once

#include "dashboards/history/breakhistorymodel.h"
#include "dashboards/history/usagedetailmodel.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The history view-models as QML sees them. Views create these; the engine,
// clock and store come from ViewServices::current(), installed before any
// QML loads. Main thread.

// The break-history tab's model, made by the view each time the tab shows
// (its first load starts at once) and destroyed with it.
class BreakHistoryViewModel : public BreakHistoryModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BreakHistoryModel)

public:
    explicit BreakHistoryViewModel(QObject *parent = nullptr);
};

// One presentation of the usage-detail sheet. The sheet sets
// `initialSource` ("apps" or "websites", anything else reads as apps) when
// it declares this object; once the declaration is complete the model is
// made with the start of the engine's current local day and loads at once.
// `model` is null until then.
class UsageDetailSession : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString initialSource MEMBER m_initialSource NOTIFY initialSourceChanged)
    Q_PROPERTY(UsageDetailModel *model READ model NOTIFY modelChanged)

public:
    explicit UsageDetailSession(QObject *parent = nullptr);
    ~UsageDetailSession() override;

    UsageDetailModel *model() const { return m_model.get(); }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void initialSourceChanged();
    void modelChanged();

private:
    QString m_initialSource;
    std::unique_ptr<UsageDetailModel> m_model;
};

// The sheet's model type, made only by UsageDetailSession.
struct UsageDetailModelForeign {
    Q_GADGET
    QML_FOREIGN(UsageDetailModel)
    QML_NAMED_ELEMENT(UsageDetailModel)
    QML_UNCREATABLE("made by UsageDetailSession")
};
