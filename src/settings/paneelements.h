#pragma once

// The panes' models as QML makes them: a fresh one with each pane, over the
// services the composition root installed (ViewServices). Each missing service
// leaves its model in the state its own contract gives for "none". Main thread.

#include "engine/breakengine.h"
#include "settings/applisteditormodel.h"
#include "settings/notificationsdatapanemodel.h"
#include "settings/smartpausepanemodel.h"
#include "settings/websitestatisticspanemodel.h"
#include "shell/viewservices.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

struct AppListEditorModelForeign {
    Q_GADGET
    QML_FOREIGN(AppListEditorModel)
    QML_NAMED_ELEMENT(AppListEditorModel)
    QML_UNCREATABLE("an editor is opened by the Smart Pause pane")
};

struct AppChoiceListModelForeign {
    Q_GADGET
    QML_FOREIGN(AppChoiceListModel)
    QML_ANONYMOUS
};

// The Smart Pause pane over the engine's monitor. While `editing` names a
// kind, `editor` is that kind's app-list editor (loaded), else null; an
// editor is dropped when its sheet closes, so each opening starts afresh.
class SmartPausePaneElement : public SmartPausePaneModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SmartPausePaneModel)
    Q_PROPERTY(AppListEditorModel *editor READ editor NOTIFY editorChanged)
public:
    explicit SmartPausePaneElement(QObject *parent = nullptr)
        : SmartPausePaneModel(monitorNow(), parent)
    {
        connect(this, &SmartPausePaneModel::editingChanged, this,
            &SmartPausePaneElement::followEditing);
    }

    AppListEditorModel *editor() const { return m_editor; }

Q_SIGNALS:
    void editorChanged();

private:
    static SmartPauseMonitor *monitorNow()
    {
        BreakEngine *engine = ViewServices::current().engine;
        return engine ? engine->smartPause() : nullptr;
    }

    void followEditing()
    {
        // QML may still hold the old editor until the change is delivered.
        if (m_editor)
            m_editor->deleteLater();
        m_editor = nullptr;
        if (const std::optional<SmartPauseKind::Value> kind
            = SmartPauseKind::fromRawValue(editing())) {
            const ViewServices &services = ViewServices::current();
            m_editor
                = new AppListEditorModel(*kind, services.workspace, services.desktopEntries, this);
            m_editor->reload();
        }
        Q_EMIT editorChanged();
    }

    QPointer<AppListEditorModel> m_editor;
};

class WebsiteStatisticsPaneElement : public WebsiteStatisticsPaneModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WebsiteStatisticsPaneModel)
public:
    explicit WebsiteStatisticsPaneElement(QObject *parent = nullptr)
        : WebsiteStatisticsPaneModel(
            ViewServices::current().browserScripting, ViewServices::current().engine, parent)
    {
    }
};

// The save dialog starts in the documents folder (home when there is none).
class NotificationsDataPaneElement : public NotificationsDataPaneModel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NotificationsDataPaneModel)
    Q_PROPERTY(QUrl proposedExportFolder READ proposedExportFolder CONSTANT)
public:
    explicit NotificationsDataPaneElement(QObject *parent = nullptr)
        : NotificationsDataPaneModel(
            ViewServices::current().engine, ViewServices::current().historyArchive, parent)
    {
    }

    static QUrl proposedExportFolder()
    {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        return QUrl::fromLocalFile(folder);
    }
};
