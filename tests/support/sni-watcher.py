#!/usr/bin/python3
"""A StatusNotifierWatcher double with a host, for tray tests.

Owns org.kde.StatusNotifierWatcher on the session bus named by
DBUS_SESSION_BUS_ADDRESS, says a host is registered, and accepts item
registrations. Prints "ready" once the name is owned and
"registered <service> <path>" for each item, one line each, flushed, so the
test reading its output can follow. With --times each registration line ends
with the CLOCK_MONOTONIC seconds it arrived at, for start-up timing. Runs until
terminated.

As a host clicks, from the host's own connection (GNOME Shell's extension
runs its watcher and host in one): org.farlook.TestHost.Activate(service,
path, x, y) calls the item's Activate and answers with the error name of
its reply, or "" for a plain return.
"""
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
TEST_HOST = "org.farlook.TestHost"


class Watcher(dbus.service.Object):
    def __init__(self, bus, times):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.items = []
        self.times = times

    @dbus.service.method(WATCHER, in_signature="s", out_signature="",
                         sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # Items pass either their bus name or an object path on their own connection.
        if service.startswith("/"):
            name, path = sender, service
        else:
            name, path = service, "/StatusNotifierItem"
        self.items.append(name + path)
        if self.times:
            print("registered", name, path, "%.6f" % time.monotonic(), flush=True)
        else:
            print("registered", name, path, flush=True)
        self.StatusNotifierItemRegistered(name + path)

    @dbus.service.method(TEST_HOST, in_signature="ssii", out_signature="s",
                         async_callbacks=("answer", "fail"))
    def Activate(self, service, path, x, y, answer, fail):
        item = self.connection.get_object(service, path)
        item.Activate(dbus.Int32(x), dbus.Int32(y), dbus_interface="org.kde.StatusNotifierItem",
                      reply_handler=lambda: answer(""),
                      error_handler=lambda error: answer(error.get_dbus_name()))

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def _properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    # Qt's tray reads IsStatusNotifierHostRegistered through an interface
    # proxy built from introspection, so the properties must be declared there.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, in_signature="", out_signature="s",
                         path_keyword="object_path", connection_keyword="connection")
    def Introspect(self, object_path, connection):
        xml = super().Introspect(object_path, connection)
        properties = (
            '<property name="RegisteredStatusNotifierItems" type="as" access="read"/>'
            '<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>'
            '<property name="ProtocolVersion" type="i" access="read"/>')
        marker = '<interface name="%s">' % WATCHER
        return xml.replace(marker, marker + properties)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self._properties()[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self._properties() if interface == WATCHER else {}


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus, "--times" in sys.argv[1:])
    name = dbus.service.BusName(WATCHER, bus)
    print("ready", flush=True)
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    del name, watcher


if __name__ == "__main__":
    sys.exit(main())
