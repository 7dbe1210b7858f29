#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

struct sd_bus_message;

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

// Append the value to an sd-bus message as a(iiay), (sa(iiay)ss) or s;
// sd-bus's result: negative errno on failure.
int appendToMessage(sd_bus_message *message, const SniPixmaps &pixmaps);
int appendToMessage(sd_bus_message *message, const SniToolTip &toolTip);
int appendToMessage(sd_bus_message *message, const QString &text);
