#include "app/tray/statusnotifieritemadaptor.h"

#include "app/tray/statusnotifieritem.h"

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem *item)
    : QDBusAbstractAdaptor(item)
    , m_item(item)
{
    connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierItemAdaptor::NewIcon);
}

SniPixmaps StatusNotifierItemAdaptor::iconPixmap() const
{
    return m_item->iconPixmaps();
}

QString StatusNotifierItemAdaptor::accessibleDescription() const
{
    return m_item->accessibleDescription();
}

SniToolTip StatusNotifierItemAdaptor::toolTip() const
{
    return m_item->toolTip();
}

QString StatusNotifierItemAdaptor::label() const
{
    return m_item->label();
}

QString StatusNotifierItemAdaptor::labelGuide() const
{
    return StatusNotifierItem::labelGuide();
}

void StatusNotifierItemAdaptor::Activate(int x, int y, const QDBusMessage &message)
{
    m_item->hostActivated(QPoint(x, y));
    // GNOME Shell's AppIndicator extension sends Activate on a single click
    // only until one succeeds; after that, single clicks go to a menu and
    // only double clicks activate. An answer it reads as cancelled leaves it
    // asking on every click, and it logs nothing for it.
    if (m_item->isSingleClickHost(message.service())) {
        message.setDelayedReply(true);
        m_item->bus().send(message.createErrorReply(
            QString::fromLatin1(StatusNotifierItem::cancelledError), QStringLiteral("Handled")));
    }
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y)
{
    m_item->hostSecondaryActivated(QPoint(x, y));
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    m_item->hostContextMenu(QPoint(x, y));
}

void StatusNotifierItemAdaptor::Scroll(int, const QString &)
{
    // Scrolling over the item means nothing here.
}
