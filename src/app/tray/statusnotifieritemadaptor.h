/*
 * Exposes a StatusNotifierItem on D-Bus under org.kde.StatusNotifierItem: QDBusAbstractAdaptor
 * publishes this class's Q_PROPERTYs, public slots and signals, and the getters either return
 * fixed values or read the item they forward to. The host's Activate, SecondaryActivate and
 * ContextMenu calls arrive as slots and go to the item as points. Several properties share one
 * getter, so IconThemePath, IconName, OverlayIconName, AttentionIconName and AttentionMovieName
 * all answer an empty string, and both extra pixmap properties answer an empty list.
 */
#pragma once

#include "app/tray/statusnotifiertypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>

class StatusNotifierItem;

// The org.kde.StatusNotifierItem interface of a StatusNotifierItem: its
// properties, the host's requests and the change signals. Fixed values say
// what this item is: an application status item with no menu of its own.
// Owned by (a child of) the item; main thread.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString IconAccessibleDesc READ accessibleDescription)
    Q_PROPERTY(QString AttentionAccessibleDesc READ accessibleDescription)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ labelGuide)
    Q_PROPERTY(uint XAyatanaOrderingIndex READ orderingIndex)

public:
    // QDBusAbstractAdaptor makes the adaptor a child of `item`, so it is deleted with the item and
    // m_item cannot outlive it.
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("org.farlook.Farlook"); }
    QString title() const { return QStringLiteral("Farlook"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString emptyText() const { return {}; }
    // A fixed path paired with ItemIsMenu false; this class exports no menu object of its own.
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }
    bool itemIsMenu() const { return false; }
    SniPixmaps iconPixmap() const;
    // The icon never asks for attention; both descriptions say what it shows.
    QString accessibleDescription() const;
    // Shared getter for OverlayIconPixmap and AttentionIconPixmap: an empty a(iiay).
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    QString label() const;
    QString labelGuide() const;
    uint orderingIndex() const { return 0; }

public Q_SLOTS:
    // Taking the QDBusMessage as the last parameter makes Qt D-Bus pass in the call itself, so the
    // slot can mark the reply delayed and answer with an error instead of the automatic empty
    // reply.
    void Activate(int x, int y, const QDBusMessage &message);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    // Both arguments are ignored; the host gets an empty reply.
    void Scroll(int delta, const QString &orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);
    // Carries both values together, matching the XAyatanaLabel and XAyatanaLabelGuide properties.
    void XAyatanaNewLabel(const QString &label, const QString &guide);

private:
    // The item this adaptor serves; not owned, since it is the parent.
    StatusNotifierItem *m_item;
};
