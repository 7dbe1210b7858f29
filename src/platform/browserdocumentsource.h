#pragma once

#include <QString>

#include <optional>

// A running browser as the accessibility layer sees it: its main process and
// the document attribute that carries the page address ("DocURL" for Gecko,
// "URI" for the Chromium family).
struct BrowserProcess {
    qint64 pid = 0;
    QString urlAttribute;
};

// Reads the address of the web document a browser is showing in its active
// window, through the desktop's accessibility layer.
//
// Every call blocks on another process and may take up to the backend's short
// time budget, so callers run it on a worker thread, never the GUI thread, one
// call at a time. Not a QObject: it is driven from that worker.
class BrowserDocumentSource
{
public:
    virtual ~BrowserDocumentSource() = default;

    // Whether the session's accessibility layer is switched on; none when the
    // session has no accessibility bus.
    virtual std::optional<bool> accessibilityEnabled() = 0;
    // Asks for the session's accessibility layer to be switched on or off,
    // without waiting for it; false when the request could not be sent.
    virtual bool setAccessibilityEnabled(bool on) = 0;
    // Whether the process exposes an accessible tree.
    virtual bool exposesTree(const BrowserProcess &browser) = 0;
    // The address of the showing document in the browser's active window;
    // none when there is none, the browser does not answer in time or exposes
    // nothing.
    virtual std::optional<QString> frontDocumentUrl(const BrowserProcess &browser) = 0;
};
