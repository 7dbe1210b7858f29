#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

// The value types of the StatusNotifierItem D-Bus interface.

// One icon image: D-Bus signature (iiay), pixels as ARGB32 in network byte
// order, rows top to bottom.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;

    static SniPixmap fromImage(const QImage &image);
};
using SniPixmaps = QList<SniPixmap>;

// The tooltip: (sa(iiay)ss) icon name, icon images, title, body text.
struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(SniPixmap)
Q_DECLARE_METATYPE(SniToolTip)

QDBusArgument &operator<<(QDBusArgument &argument, const SniPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, SniPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const SniToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, SniToolTip &toolTip);

// Registers the types with QtDBus; call before exporting or reading them.
void registerStatusNotifierTypes();
