#pragma once

#include <QByteArrayList>
#include <QList>

#include <xcb/xproto.h>

// Interns `names` in one round trip: every request is sent before the first
// reply is read. A name the server refused comes back as XCB_ATOM_NONE, in the
// same position.
QList<xcb_atom_t> internAtoms(xcb_connection_t *connection, const QByteArrayList &names);
