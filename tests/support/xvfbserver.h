#pragma once

#include "peerprocess.h"

#include <QString>

// A private Xvfb server with one 1280x800 screen on a free display number
// (chosen by the server through -displayfd, safe for parallel tests).
class XvfbServer
{
public:
    XvfbServer();

    bool isReady() const { return !m_display.isEmpty(); }
    // ":N", for XOpenDisplay / xcb_connect.
    QString display() const { return m_display; }

private:
    PeerProcess m_server;
    QString m_display;
};
