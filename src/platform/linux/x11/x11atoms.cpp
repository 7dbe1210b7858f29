/*
 * Interns a list of atom names on an XCB connection, sending every InternAtom request before
 * reading any reply so the whole batch costs one round trip.
 */
#include "platform/linux/x11/x11atoms.h"

#include <xcb/xcb.h>

#include <cstdlib>

QList<xcb_atom_t> internAtoms(xcb_connection_t *connection, const QByteArrayList &names)
{
    QList<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const QByteArray &name : names)
        cookies.append(xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()));
    QList<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t &cookie : std::as_const(cookies)) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        // A missing reply still adds an entry, so atoms stays index for index with names.
        atoms.append(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
        std::free(reply);
    }
    return atoms;
}
