/*
 * Converts icon images into the StatusNotifierItem pixel layout and appends pixmap lists, tooltips
 * and strings to sd-bus messages. Each appendToMessage overload passes sd-bus's result from step
 * to step and skips every step after the first negative one. The tooltip overload builds its
 * struct by calling the string and pixmap overloads in signature order.
 */
#include "app/tray/statusnotifiertypes.h"

#include <QtEndian>

#include <systemd/sd-bus.h>

SniPixmap SniPixmap::fromImage(const QImage &image)
{
    // Converting first gives every pixel one 32-bit ARGB word whatever the source format, so the
    // loop can read each row as quint32.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    SniPixmap pixmap;
    pixmap.width = argb.width();
    pixmap.height = argb.height();
    pixmap.argb.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto *out = reinterpret_cast<quint32 *>(pixmap.argb.data());
    for (int y = 0; y < pixmap.height; ++y) {
        // The loop follows scanlines instead of copying one flat block, so any row stride beyond
        // width*4 bytes is left out.
        const auto *row = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        // qToBigEndian puts alpha first in memory: the pixel 0x80FF0000 is stored as the bytes 80
        // FF 00 00.
        for (int x = 0; x < pixmap.width; ++x)
            *out++ = qToBigEndian(row[x]);
    }
    return pixmap;
}

int appendToMessage(sd_bus_message *message, const SniPixmaps &pixmaps)
{
    // Once r turns negative, every later step is skipped and the loop runs on, appending nothing.
    // An empty list yields an empty array.
    int r = sd_bus_message_open_container(message, SD_BUS_TYPE_ARRAY, "(iiay)");
    for (const SniPixmap &pixmap : pixmaps) {
        if (r >= 0)
            r = sd_bus_message_open_container(message, SD_BUS_TYPE_STRUCT, "iiay");
        if (r >= 0)
            r = sd_bus_message_append(message, "ii", pixmap.width, pixmap.height);
        if (r >= 0)
            r = sd_bus_message_append_array(
                message, SD_BUS_TYPE_BYTE, pixmap.argb.constData(), size_t(pixmap.argb.size()));
        if (r >= 0)
            r = sd_bus_message_close_container(message);
    }
    if (r >= 0)
        r = sd_bus_message_close_container(message);
    return r;
}

int appendToMessage(sd_bus_message *message, const SniToolTip &toolTip)
{
    // The order of the four calls below must follow "sa(iiay)ss": icon name, pixmaps, title, text.
    int r = sd_bus_message_open_container(message, SD_BUS_TYPE_STRUCT, "sa(iiay)ss");
    if (r >= 0)
        r = appendToMessage(message, toolTip.iconName);
    if (r >= 0)
        r = appendToMessage(message, toolTip.pixmaps);
    if (r >= 0)
        r = appendToMessage(message, toolTip.title);
    if (r >= 0)
        r = appendToMessage(message, toolTip.text);
    if (r >= 0)
        r = sd_bus_message_close_container(message);
    return r;
}

int appendToMessage(sd_bus_message *message, const QString &text)
{
    // The temporary UTF-8 array lives until the end of this full expression, so the pointer stays
    // valid for the call.
    return sd_bus_message_append_basic(message, SD_BUS_TYPE_STRING, text.toUtf8().constData());
}
