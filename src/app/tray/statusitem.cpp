#include "app/tray/statusitem.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace
{
Q_LOGGING_CATEGORY(lcStatusIcon, "org.farlook.Farlook.StatusItem")
} // namespace

namespace
{

// Tray hosts do not tint icons; the drawing follows the desktop's text colour
// so it reads on the panel of the person's colour scheme.
QColor drawingColour()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

// Tray hosts scale down rather than up, so draw at the sharpest ratio any
// screen offers (at least 2 so a HiDPI panel never gets a blurred icon).
qreal drawingRatio()
{
    return qMax<qreal>(2.0, qApp->devicePixelRatio());
}

} // namespace

StatusItem::StatusItem(QObject *parent)
    : QObject(parent)
    , m_tray(new QSystemTrayIcon(this))
{
    connect(m_tray, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason) { Q_EMIT activated(); });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcStatusIcon) << "no system tray host yet; the icon appears when one starts";
}

StatusItem::~StatusItem() = default;

void StatusItem::display(StatusItemIcon::Symbol symbol, const QString &text)
{
    QImage image = StatusItemIcon::image(symbol, text, drawingColour(), drawingRatio());
    if (image != m_shownImage) {
        m_shownImage = std::move(image);
        m_tray->setIcon(QIcon(QPixmap::fromImage(m_shownImage)));
        ++m_iconUpdates;
    }
    if (text != m_shownTooltip) {
        m_shownTooltip = text;
        m_tray->setToolTip(text);
    }
    if (!m_tray->isVisible())
        m_tray->show();
}
