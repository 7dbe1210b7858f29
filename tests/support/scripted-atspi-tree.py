#!/usr/bin/python3
"""Serves a scripted AT-SPI tree on the D-Bus session bus named by
DBUS_SESSION_BUS_ADDRESS, for tests of accessibility clients.

The session bus doubles as the accessibility bus: org.a11y.Bus answers
GetAddress with the session bus's own address and keeps org.a11y.Status
IsEnabled; org.a11y.atspi.Registry lists one application, a browser whose
inactive window shows one page and whose active window holds a hidden tab
(first) and a showing tab.

  scripted-atspi-tree.py --attribute DocURL|URI [--hang] [--register-after-enable S]
                         [--enable-takes S]

--attribute names the document attribute that carries the address (Gecko:
DocURL, Chromium: URI). --hang makes the active window's children take 5 s to
answer. --register-after-enable lists the browser in the registry only S
seconds after IsEnabled was set true, as a real browser registers a moment
after it notices the switched-on bus. --enable-takes answers the setting of
IsEnabled true only after S seconds, as the bus launcher does while it starts
the accessibility bus. Prints "ready <pid>" once every name is
owned; runs until killed.
"""
import argparse
import os
import sys
import time

import dbus
import dbus.bus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
DOCUMENT = "org.a11y.atspi.Document"
ROOT = "/org/a11y/atspi/accessible/root"

ROLE_APPLICATION, ROLE_FRAME, ROLE_PANEL, ROLE_DOCUMENT_WEB = 75, 23, 39, 95
ACTIVE, SHOWING, VISIBLE = 1, 25, 30


def state_words(states):
    words = [0, 0]
    for s in states:
        words[s // 32] |= 1 << (s % 32)
    return dbus.Array([dbus.UInt32(w) for w in words], signature="u")


class Node(dbus.service.Object):
    def __init__(self, bus, path, role, states, attributes=None, hang=False):
        super().__init__(bus, path)
        self.bus = bus
        self.path = path
        self.role = role
        self.states = states
        self.attributes = attributes or {}
        self.children = []
        self.hang = hang

    def ref(self):
        return dbus.Struct((self.bus.get_unique_name(), dbus.ObjectPath(self.path)), signature="so")

    @dbus.service.method(ACCESSIBLE, out_signature="u")
    def GetRole(self):
        return self.role

    @dbus.service.method(ACCESSIBLE, out_signature="au")
    def GetState(self):
        return state_words(self.states)

    @dbus.service.method(ACCESSIBLE, out_signature="a(so)")
    def GetChildren(self):
        if self.hang:
            time.sleep(5)
        return dbus.Array([c.ref() for c in self.children], signature="(so)")

    @dbus.service.method(DOCUMENT, in_signature="s", out_signature="s")
    def GetAttributeValue(self, name):
        return self.attributes.get(name, "")

    @dbus.service.method(DOCUMENT, out_signature="a{ss}")
    def GetAttributes(self):
        return dbus.Dictionary(self.attributes, signature="ss")


class Registry(dbus.service.Object):
    def __init__(self, bus, applications, a11y_bus, register_after_enable):
        super().__init__(bus, ROOT)
        self.applications = applications
        self.a11y_bus = a11y_bus
        self.register_after_enable = register_after_enable

    def registered(self):
        if self.register_after_enable is None:
            return True
        enabled_at = self.a11y_bus.enabled_at
        return (enabled_at is not None
                and time.monotonic() - enabled_at >= self.register_after_enable)

    @dbus.service.method(ACCESSIBLE, out_signature="a(so)")
    def GetChildren(self):
        shown = self.applications if self.registered() else []
        return dbus.Array([a.ref() for a in shown], signature="(so)")


class A11yBus(dbus.service.Object):
    def __init__(self, bus, address, enable_takes=0):
        super().__init__(bus, "/org/a11y/bus")
        self.address = address
        self.enable_takes = enable_takes
        self.enabled = False
        self.enabled_at = None

    @dbus.service.method("org.a11y.Bus", out_signature="s")
    def GetAddress(self):
        return self.address

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == "org.a11y.Status" and name == "IsEnabled":
            return dbus.Boolean(self.enabled)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ssv")
    def Set(self, interface, name, value):
        if interface == "org.a11y.Status" and name == "IsEnabled":
            if value and self.enable_takes:
                time.sleep(self.enable_takes)  # as the launcher starts the bus
            self.enabled = bool(value)
            if self.enabled and self.enabled_at is None:
                self.enabled_at = time.monotonic()
            return
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")


def build_browser(bus, attribute, hang):
    def node(name, role, states, url=None, hang=False):
        attributes = {attribute: url} if url else {}
        return Node(bus, ROOT + "/" + name, role, states, attributes, hang)

    app = Node(bus, ROOT, ROLE_APPLICATION, [])
    background = node("frame_background", ROLE_FRAME, [SHOWING, VISIBLE])
    background_doc = node("doc_other_window", ROLE_DOCUMENT_WEB, [SHOWING, VISIBLE],
                          "https://other-window.example.net/")
    background.children = [background_doc]

    front = node("frame_front", ROLE_FRAME, [ACTIVE, SHOWING, VISIBLE], hang=hang)
    toolbar = node("toolbar", ROLE_PANEL, [SHOWING, VISIBLE])
    tabs = node("tabs", ROLE_PANEL, [SHOWING, VISIBLE])
    hidden_panel = node("hidden_panel", ROLE_PANEL, [VISIBLE])
    hidden_doc = node("doc_hidden", ROLE_DOCUMENT_WEB, [VISIBLE], "https://hidden.example.com/tab")
    hidden_panel.children = [hidden_doc]
    # A hidden document directly among the showing panel's children, too.
    stale_doc = node("doc_stale", ROLE_DOCUMENT_WEB, [], "https://stale.example.com/")
    showing_panel = node("showing_panel", ROLE_PANEL, [SHOWING, VISIBLE])
    showing_doc = node("doc_showing", ROLE_DOCUMENT_WEB, [SHOWING, VISIBLE],
                       "https://WWW.Showing.Example.com:8443/page?q=1")
    frame_in_page = node("doc_iframe", ROLE_DOCUMENT_WEB, [SHOWING, VISIBLE],
                         "https://ads.example.org/frame")
    showing_doc.children = [frame_in_page]
    showing_panel.children = [stale_doc, showing_doc]
    tabs.children = [hidden_panel, showing_panel]
    front.children = [toolbar, tabs]
    app.children = [background, front]
    return app


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--attribute", required=True)
    parser.add_argument("--hang", action="store_true")
    parser.add_argument("--register-after-enable", type=float, default=None)
    parser.add_argument("--enable-takes", type=float, default=0)
    args = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    service_bus = dbus.bus.BusConnection(address)
    browser_bus = dbus.bus.BusConnection(address)

    a11y_bus = A11yBus(service_bus, address, args.enable_takes)
    keep = [a11y_bus]
    app = build_browser(browser_bus, args.attribute, args.hang)
    keep.append(Registry(service_bus, [app], a11y_bus, args.register_after_enable))
    keep.append(dbus.service.BusName("org.a11y.Bus", service_bus))
    keep.append(dbus.service.BusName("org.a11y.atspi.Registry", service_bus))

    print("ready", os.getpid(), flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main())
