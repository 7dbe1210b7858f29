#pragma once

#include <QDBusConnection>
#include <QList>

#include <memory>

class AudioActivitySource;
class BrowserDocumentSource;
class ColorSchemeSource;
class DesktopEntryResolver;
class DisplayLayout;
class DisplayPower;
class IdleSource;
class KeyboardFocus;
class Notifier;
class OpenFiles;
class ScreenLocker;
class SessionEvents;
class TaskbarHint;
class Ticker;
class Workspace;

// The Linux layer in one piece: every backend that was built, made in the
// order they depend on one another, and owned here for the run. The
// composition root gets the capability interfaces and wires them; each is
// null when its backend was not built (or, for the idle time, none answers),
// and the engine and tracker then behave as if it reported nothing. GUI
// thread; built after the QApplication, destroyed before it.
class LinuxPlatform
{
public:
    // Where idle time can be read, in the order to try (the app's choice for
    // the session type).
    enum class IdleBackend { xScreenSaver, waylandIdleNotify, dbus };

    struct Options {
        QList<IdleBackend> idleOrder;
        // Paces the backends that poll (display power); must outlive the
        // platform.
        Ticker *ticker = nullptr;
        // Not connected when there is none.
        QDBusConnection sessionBus {QString()};
        // Not connected when there is none.
        QDBusConnection systemBus {QString()};
    };

    static std::unique_ptr<LinuxPlatform> make(const Options &options);
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform &) = delete;
    LinuxPlatform &operator=(const LinuxPlatform &) = delete;

    IdleSource *idleSource = nullptr;
    // Sleep, lock, session switches and display sleep, each from its own
    // source.
    QList<SessionEvents *> sessionEvents;
    DisplayPower *displayPower = nullptr;
    ScreenLocker *screenLocker = nullptr;
    // The frontmost application and the running ones.
    Workspace *workspace = nullptr;
    DisplayLayout *displayLayout = nullptr;
    // Who holds the keyboard.
    KeyboardFocus *keyboardFocus = nullptr;
    // Keeps our auxiliary windows out of the taskbar.
    TaskbarHint *taskbarHint = nullptr;
    AudioActivitySource *audio = nullptr;
    ColorSchemeSource *colorScheme = nullptr;
    // Always there: desktop notifications go out, or are lost unseen.
    Notifier *notifier = nullptr;
    // Always there: names applications from their desktop entries.
    DesktopEntryResolver *desktopEntries = nullptr;
    // Always there: where this process's open files are now (the history
    // follows its file when it is moved).
    OpenFiles *openFiles = nullptr;
    // Front tabs of browsers, for the caller to take over (it reads them on
    // a worker thread of its own); null when not built.
    std::unique_ptr<BrowserDocumentSource> browserDocuments;

private:
    LinuxPlatform();

    // The concrete backends, declared in the order they are made so that
    // each goes before what it uses.
    struct Backends;
    std::unique_ptr<Backends> m_backends;
};
