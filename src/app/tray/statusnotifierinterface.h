#pragma once

struct sd_bus_vtable;

// The org.kde.StatusNotifierItem interface of a StatusNotifierItem, as the
// sd-bus table its object is exported with (userdata: the item): its
// properties, the host's requests and the change signals the item sends.
// Fixed values say what this item is: an application status item with no
// menu of its own. sd-bus answers Properties, Introspectable and Peer.
namespace StatusNotifierInterface
{
const sd_bus_vtable *vtable();
}
