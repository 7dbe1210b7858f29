#pragma once

#include "ui/models/diffinglistmodel.h"
#include "engine/smartpausekind.h"

#include <QList>
#include <QString>

class DesktopEntryResolver;
class Workspace;

// One app of the editor's lists: its desktop-entry id and the name shown.
struct AppChoice {
    QString bundleID;
    QString name;
    bool operator==(const AppChoice &) const = default;
};

// Rows of apps for the editor sheet, changed row by row. Roles: bundleID, name.
class AppChoiceListModel : public DiffingListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { bundleIDRole = Qt::UserRole + 1, nameRole };

    using DiffingListModel::DiffingListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AppChoice> &rows() const { return m_rows; }
    void setRows(QList<AppChoice> rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<AppChoice> m_rows;
};

// The app-list editor of one smart-pause detector: the apps on its list (by
// name, with their ids) and the running apps not on it. Every change is
// stored at once through SmartPauseKind::setBundleIDs, so a list emptied by
// hand is stored as empty and stays distinct from the built-in one; "Done"
// only closes. Both lists are read again after every change. Main thread.
class AppListEditorModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(AppChoiceListModel *listed READ listed CONSTANT)
    Q_PROPERTY(AppChoiceListModel *running READ running CONSTANT)
public:
    // `workspace` and `entries` (not owned) may be null: then nothing is
    // running, and listed ids are named from the id alone.
    AppListEditorModel(SmartPauseKind::Value kind, const Workspace *workspace,
        const DesktopEntryResolver *entries, QObject *parent = nullptr);

    static QString title(SmartPauseKind::Value kind);
    static QString explanation(SmartPauseKind::Value kind);
    // The last dot-separated piece of `bundleID`, each word capitalised; the
    // id itself when it has no piece.
    static QString nameFromId(const QString &bundleID);

    QString kind() const { return SmartPauseKind::rawValue(m_kind); }
    QString title() const { return title(m_kind); }
    QString explanation() const { return explanation(m_kind); }
    AppChoiceListModel *listed() { return &m_listed; }
    AppChoiceListModel *running() { return &m_running; }

    // The name shown for a listed id: its desktop entry's (localised), else
    // the running app's, else a browser's or a known app's own name, else
    // nameFromId().
    QString displayName(const QString &bundleID) const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void add(const QString &bundleID);
    Q_INVOKABLE void remove(const QString &bundleID);
    Q_INVOKABLE void restoreDefaults();

private:
    void store(const QStringList &ids);

    SmartPauseKind::Value m_kind;
    const Workspace *m_workspace;
    const DesktopEntryResolver *m_entries;
    AppChoiceListModel m_listed;
    AppChoiceListModel m_running;
};
