/*
 * Exports the org.kde.StatusNotifierItem interface as an sd-bus vtable whose getters and method
 * handlers sd-bus calls during its dispatch, each with the StatusNotifierItem as userdata. Fixed
 * properties answer from constants, while title, icon, descriptions, tooltip and label ask the
 * item at every read. The icon getter also tells the item its images were read, which lets a label
 * held back for that icon go out. Host requests read an x,y point, pass it to the item, which
 * emits the matching signal later from the event loop, and then reply.
 */
#include "app/tray/statusnotifierinterface.h"

#include "app/tray/statusnotifieritem.h"

#include <QPoint>

#include <systemd/sd-bus.h>

#include <cstring>

namespace
{

// The userdata sd-bus hands back is the pointer given when the table was exported, so it is read
// as the item.
StatusNotifierItem *itemOf(void *userdata)
{
    return static_cast<StatusNotifierItem *>(userdata);
}

// Property getters, as sd-bus calls them.
#define FARLOOK_SNI_GETTER(name)                                                                   \
    int name([[maybe_unused]] sd_bus *bus, [[maybe_unused]] const char *path,                      \
        [[maybe_unused]] const char *interface, [[maybe_unused]] const char *property,             \
        sd_bus_message *reply, [[maybe_unused]] void *userdata,                                    \
        [[maybe_unused]] sd_bus_error *error)

// The text properties that never change; icon names and the theme path are
// empty: the icon comes as images.
FARLOOK_SNI_GETTER(fixedText)
{
    static const struct {
        const char *property;
        const char *value;
    } texts[] = {
        {"Category", "ApplicationStatus"},
        {"Id", "org.farlook.Farlook"},
        {"Status", "Active"},
    };
    // Category, Id and Status match their entry; every other property routed here (IconThemePath
    // and the icon, overlay, attention and movie names) finds none and answers the empty string.
    for (const auto &text : texts) {
        if (std::strcmp(property, text.property) == 0)
            return sd_bus_message_append_basic(reply, SD_BUS_TYPE_STRING, text.value);
    }
    return sd_bus_message_append_basic(reply, SD_BUS_TYPE_STRING, "");
}

FARLOOK_SNI_GETTER(noWindow)
{
    // A window id of 0 means the item has no window of its own.
    return sd_bus_message_append(reply, "i", 0);
}

FARLOOK_SNI_GETTER(noMenu)
{
    // Menu must be a valid object path, so an empty string cannot say there is no menu; this path
    // has no object behind it.
    return sd_bus_message_append(reply, "o", "/NO_DBUSMENU");
}

FARLOOK_SNI_GETTER(notAMenu)
{
    return sd_bus_message_append(reply, "b", 0);
}

FARLOOK_SNI_GETTER(noPixmaps)
{
    // An empty array, so hosts find no overlay or attention images.
    return appendToMessage(reply, SniPixmaps());
}

FARLOOK_SNI_GETTER(firstInOrder)
{
    // Ordering index 0 for every read.
    return sd_bus_message_append(reply, "u", 0u);
}

FARLOOK_SNI_GETTER(iconPixmap)
{
    StatusNotifierItem *item = itemOf(userdata);
    // Marks the images as read before they are appended; any held label is released later from the
    // event loop, once this reply is on its way.
    item->iconRead();
    return appendToMessage(reply, item->iconPixmaps());
}

// The icon never asks for attention; both descriptions say what it shows.
FARLOOK_SNI_GETTER(accessibleDescription)
{
    return appendToMessage(reply, itemOf(userdata)->accessibleDescription());
}

FARLOOK_SNI_GETTER(title)
{
    return appendToMessage(reply, itemOf(userdata)->title());
}

FARLOOK_SNI_GETTER(toolTip)
{
    return appendToMessage(reply, itemOf(userdata)->toolTip());
}

FARLOOK_SNI_GETTER(label)
{
    return appendToMessage(reply, itemOf(userdata)->label());
}

FARLOOK_SNI_GETTER(labelGuide)
{
    return appendToMessage(reply, StatusNotifierItem::labelGuide());
}

#undef FARLOOK_SNI_GETTER

int readPoint(sd_bus_message *call, QPoint &at)
{
    int32_t x = 0;
    int32_t y = 0;
    // The sd-bus result is returned as is, so a handler can pass a negative errno back and sd-bus
    // answers the call with that error.
    const int r = sd_bus_message_read(call, "ii", &x, &y);
    at = QPoint(x, y);
    return r;
}

int activate(sd_bus_message *call, void *userdata, sd_bus_error *)
{
    QPoint at;
    if (const int r = readPoint(call, at); r < 0)
        return r;
    StatusNotifierItem *item = itemOf(userdata);
    // Only queues the signal, so its receivers run outside this dispatch.
    item->hostActivated(at);
    // GNOME Shell's AppIndicator extension sends Activate on a single click
    // only until one succeeds; after that, single clicks go to a menu and
    // only double clicks activate. An answer it reads as cancelled leaves it
    // asking on every click, and it logs nothing for it.
    if (item->isSingleClickHost(QString::fromUtf8(sd_bus_message_get_sender(call)))) {
        // The request was still handed to the item above; only the answer reads as cancelled,
        // named by the GDBus error and the text "Handled".
        const sd_bus_error cancelled = {StatusNotifierItem::cancelledError, "Handled", 0};
        return sd_bus_reply_method_error(call, &cancelled);
    }
    // An empty method return, which the sender takes as success.
    return sd_bus_reply_method_return(call, nullptr);
}

int secondaryActivate(sd_bus_message *call, void *userdata, sd_bus_error *)
{
    QPoint at;
    if (const int r = readPoint(call, at); r < 0)
        return r;
    itemOf(userdata)->hostSecondaryActivated(at);
    return sd_bus_reply_method_return(call, nullptr);
}

int contextMenu(sd_bus_message *call, void *userdata, sd_bus_error *)
{
    QPoint at;
    if (const int r = readPoint(call, at); r < 0)
        return r;
    itemOf(userdata)->hostContextMenu(at);
    return sd_bus_reply_method_return(call, nullptr);
}

// Scrolling over the item means nothing here.
int scroll(sd_bus_message *call, void *, sd_bus_error *)
{
    // The call is still answered, with nothing, so the sender is not left waiting for a reply.
    return sd_bus_reply_method_return(call, nullptr);
}

} // namespace

const sd_bus_vtable *StatusNotifierInterface::vtable()
{
    // Properties flagged constant are declared as never changing; the others carry no flag, and
    // hosts learn of their changes through the New* signals at the end of the table.
    constexpr uint64_t fixed = SD_BUS_VTABLE_PROPERTY_CONST;
    // Any peer on the bus may click, as any host may show the item.
    constexpr uint64_t anyPeer = SD_BUS_VTABLE_UNPRIVILEGED;
    // Static, so the one table outlives every object exported with it; both accessible
    // descriptions share one getter, and three pixmap properties share noPixmaps.
    static const sd_bus_vtable table[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Category", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("Id", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("Title", "s", title, 0, 0),
        SD_BUS_PROPERTY("Status", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("WindowId", "i", noWindow, 0, fixed),
        SD_BUS_PROPERTY("IconThemePath", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("Menu", "o", noMenu, 0, fixed),
        SD_BUS_PROPERTY("ItemIsMenu", "b", notAMenu, 0, fixed),
        SD_BUS_PROPERTY("IconName", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("IconPixmap", "a(iiay)", iconPixmap, 0, 0),
        SD_BUS_PROPERTY("IconAccessibleDesc", "s", accessibleDescription, 0, 0),
        SD_BUS_PROPERTY("AttentionAccessibleDesc", "s", accessibleDescription, 0, 0),
        SD_BUS_PROPERTY("OverlayIconName", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("OverlayIconPixmap", "a(iiay)", noPixmaps, 0, fixed),
        SD_BUS_PROPERTY("AttentionIconName", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("AttentionIconPixmap", "a(iiay)", noPixmaps, 0, fixed),
        SD_BUS_PROPERTY("AttentionMovieName", "s", fixedText, 0, fixed),
        SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", toolTip, 0, 0),
        SD_BUS_PROPERTY("XAyatanaLabel", "s", label, 0, 0),
        SD_BUS_PROPERTY("XAyatanaLabelGuide", "s", labelGuide, 0, fixed),
        SD_BUS_PROPERTY("XAyatanaOrderingIndex", "u", firstInOrder, 0, fixed),
        SD_BUS_METHOD_WITH_NAMES(
            "Activate", "ii", SD_BUS_PARAM(x) SD_BUS_PARAM(y), "", "", activate, anyPeer),
        SD_BUS_METHOD_WITH_NAMES("SecondaryActivate", "ii", SD_BUS_PARAM(x) SD_BUS_PARAM(y), "", "",
            secondaryActivate, anyPeer),
        SD_BUS_METHOD_WITH_NAMES(
            "ContextMenu", "ii", SD_BUS_PARAM(x) SD_BUS_PARAM(y), "", "", contextMenu, anyPeer),
        SD_BUS_METHOD_WITH_NAMES(
            "Scroll", "is", SD_BUS_PARAM(delta) SD_BUS_PARAM(orientation), "", "", scroll, anyPeer),
        SD_BUS_SIGNAL("NewTitle", "", 0),
        SD_BUS_SIGNAL("NewIcon", "", 0),
        SD_BUS_SIGNAL("NewAttentionIcon", "", 0),
        SD_BUS_SIGNAL("NewOverlayIcon", "", 0),
        SD_BUS_SIGNAL("NewToolTip", "", 0),
        SD_BUS_SIGNAL_WITH_NAMES("NewStatus", "s", SD_BUS_PARAM(status), 0),
        SD_BUS_SIGNAL_WITH_NAMES(
            "XAyatanaNewLabel", "ss", SD_BUS_PARAM(label) SD_BUS_PARAM(guide), 0),
        SD_BUS_VTABLE_END,
    };
    return table;
}
