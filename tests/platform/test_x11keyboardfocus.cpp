// The X11 keyboard focus on a real X server (the test runs under Xvfb): once
// bare, where the input focus is set directly, and once with a real EWMH
// window manager (openbox), which is asked to activate windows; and the
// taskbar hint, which that window manager is asked to apply.
#include "peerprocess.h"
#include "platform/linux/x11-focus/x11keyboardfocus.h"
#include "platform/linux/x11-taskbar/x11taskbarhint.h"
#include "platform/linux/x11/x11connection.h"
#include "x11qtevents.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace
{

xcb_atom_t internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Another client of the same server, as the person's applications are.
class Client
{
public:
    Client()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    ~Client() { xcb_disconnect(m_connection); }

    xcb_window_t createWindow(bool overrideRedirect, int x = 100)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, int16_t(x),
            100, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
            XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_connection, window);
        sync();
        return window;
    }
    void setFocus(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
    }
    void unmap(xcb_window_t window)
    {
        xcb_unmap_window(m_connection, window);
        sync();
    }
    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        sync();
    }
    xcb_window_t inputFocus()
    {
        xcb_get_input_focus_reply_t *reply
            = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focus;
    }
    QList<xcb_window_t> rootWindows(const char *property)
    {
        const QByteArray name(property);
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        QList<xcb_window_t> windows;
        if (!atom)
            return windows;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, m_screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1024),
            nullptr);
        std::free(atom);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
            windows = QList<xcb_window_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return windows;
    }
    xcb_window_t activeWindow() { return rootWindows("_NET_ACTIVE_WINDOW").value(0); }
    // A window's list of atoms (such as its _NET_WM_STATE).
    QList<xcb_atom_t> windowAtoms(xcb_window_t window, const char *property)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, window, internAtom(m_connection, property),
                XCB_ATOM_ATOM, 0, 1024),
            nullptr);
        QList<xcb_atom_t> atoms;
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            atoms = QList<xcb_atom_t>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return atoms;
    }

    // Plays an EWMH window manager's part that a client checks for: a live
    // check window and _NET_ACTIVE_WINDOW among the supported atoms; and
    // hears what is sent to the root window as to a window manager.
    void publishWindowManager()
    {
        const xcb_window_t check = createWindow(true, -500);
        const xcb_atom_t checkAtom = internAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
        for (xcb_window_t on : {m_screen->root, check})
            xcb_change_property(
                m_connection, XCB_PROP_MODE_REPLACE, on, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
        const xcb_atom_t active = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_screen->root,
            internAtom(m_connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, &active);
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_screen->root, XCB_CW_EVENT_MASK, &events);
        sync();
    }
    // The server's time now, from a change to a root property.
    xcb_timestamp_t serverTime()
    {
        const xcb_atom_t probe = internAtom(m_connection, "_FARLOOK_TEST_TIME");
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_screen->root, probe,
            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_connection);
        while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
            const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
            const bool found
                = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->atom == probe;
            const xcb_timestamp_t time = notify->time;
            keep(event);
            if (found)
                return time;
        }
        return XCB_CURRENT_TIME;
    }
    // The _NET_ACTIVE_WINDOW requests heard so far (after publishWindowManager()).
    QList<xcb_client_message_event_t> activationRequests()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            keep(event);
        return m_activationRequests;
    }

    void sync()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    void keep(xcb_generic_event_t *event)
    {
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
            && message->type == internAtom(m_connection, "_NET_ACTIVE_WINDOW"))
            m_activationRequests.append(*message);
        std::free(event);
    }

    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen = nullptr;
    QList<xcb_client_message_event_t> m_activationRequests;
};

// Polls `condition` until it holds or 10 s have passed: the window manager
// answers in its own time.
bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

} // namespace

TEST(X11KeyboardFocus, WithoutAWindowManagerReadsAndSetsTheInputFocus)
{
    Client client;
    X11Connection x11;
    std::unique_ptr<X11KeyboardFocus> focus = X11KeyboardFocus::create(x11);
    ASSERT_TRUE(focus);
    const xcb_window_t editor = client.createWindow(false);
    const xcb_window_t overlay = client.createWindow(true, 400);
    const xcb_window_t hidden = client.createWindow(false, 700);
    client.unmap(hidden);

    client.setFocus(editor);
    EXPECT_EQ(focus->focusedWindow(), editor);
    client.setFocus(overlay);
    EXPECT_EQ(focus->focusedWindow(), overlay);
    client.setFocus(XCB_INPUT_FOCUS_POINTER_ROOT);
    EXPECT_EQ(focus->focusedWindow(), 0u) << "PointerRoot is no window";

    // Sent on the focus's own connection: the server may answer this
    // client's question before it reads that request, so the test waits.
    focus->focusWindow(editor);
    EXPECT_TRUE(waitFor([&] { return client.inputFocus() == editor; }))
        << "the input focus is " << client.inputFocus();

    EXPECT_TRUE(focus->isWindowShown(editor));
    EXPECT_FALSE(focus->isWindowShown(hidden));
    client.destroy(editor);
    EXPECT_FALSE(focus->isWindowShown(editor));
    EXPECT_FALSE(focus->isWindowShown(0));
}

// A request to activate a window carries the time of the person's last
// press in one of our windows, as focus-stealing prevention compares input
// times, and CurrentTime before any: never the time of another event (a root
// property's change, as other programs make them all the time). Whether a
// window manager runs is read once, and again only after the root window
// says it changed.
TEST(X11KeyboardFocus, AsksTheWindowManagerWithTheTimeOfTheLastPressOrTheServers)
{
    auto runningWindowManager = std::make_unique<Client>();
    Client &windowManager = *runningWindowManager;
    windowManager.publishWindowManager();
    Client client;
    const xcb_window_t editor = client.createWindow(false);
    X11Connection x11;
    ASSERT_TRUE(x11.isConnected());
    std::unique_ptr<X11KeyboardFocus> focus = X11KeyboardFocus::create(x11);
    ASSERT_TRUE(focus);
    // The window manager's announcement reaches Qt's connection now, and is
    // read once.
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x11));
    focus->focusedWindow();

    const auto stampOfNextRequest = [&](int request) {
        EXPECT_TRUE(waitFor([&] { return windowManager.activationRequests().size() == request; }));
        const xcb_client_message_event_t message = windowManager.activationRequests().last();
        EXPECT_EQ(message.window, editor);
        EXPECT_EQ(message.data.data32[0], 2u) << "sent as a pager, for the person";
        return message.data.data32[1];
    };
    // Before any press: the server's time, fetched first (a window manager
    // takes a request without a time for a buggy client's).
    const xcb_timestamp_t before = windowManager.serverTime();
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x11));
    focus->focusWindow(editor);
    const xcb_timestamp_t serverStamp = stampOfNextRequest(1);
    EXPECT_NE(serverStamp, xcb_timestamp_t(XCB_CURRENT_TIME));
    EXPECT_GE(serverStamp, before);
    EXPECT_EQ(focus->lastInputTime(), quint32(XCB_CURRENT_TIME));

    // A key press as Qt's connection reads it: its time, with no question to
    // the server.
    xcb_key_press_event_t press {};
    press.response_type = XCB_KEY_PRESS;
    press.time = 424242;
    x11.nativeEventFilter("xcb_generic_event_t", &press, nullptr);
    EXPECT_EQ(X11QtEvents::requestsSentBy(x11, [&] { focus->focusWindow(editor); }), 1u);
    EXPECT_EQ(stampOfNextRequest(2), press.time);
    EXPECT_EQ(focus->lastInputTime(), press.time);

    // The window manager gone, its check window with it (the root still
    // names it): the input focus is set directly.
    runningWindowManager.reset();
    ASSERT_TRUE(X11QtEvents::handleEventsSentSoFar(x11));
    focus->focusWindow(editor);
    EXPECT_TRUE(waitFor([&] { return client.inputFocus() == editor; }))
        << "the input focus is " << client.inputFocus();
}

TEST(X11KeyboardFocus, WithAWindowManagerTheActiveWindowGetsTheKeyboardBackInItsPlace)
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The person's windows are there before the window manager starts, which
    // adopts them as it starts up: it may drop a window mapped while it starts.
    Client client;
    const xcb_window_t terminal = client.createWindow(false, 50);
    const xcb_window_t editor = client.createWindow(false, 500);
    PeerProcess windowManager;
    windowManager.process().setProcessChannelMode(QProcess::MergedChannels);
    ASSERT_TRUE(windowManager.start(openbox, {QStringLiteral("--sm-disable")}, environment));
    ASSERT_TRUE(waitFor([&] { return client.rootWindows("_NET_CLIENT_LIST").size() == 2; }))
        << "managed: " << client.rootWindows("_NET_CLIENT_LIST").size() << " "
        << windowManager.process().readAll().toStdString();
    X11Connection x11;
    std::unique_ptr<X11KeyboardFocus> focus = X11KeyboardFocus::create(x11);
    ASSERT_TRUE(focus);

    focus->focusWindow(editor);
    ASSERT_TRUE(waitFor([&] { return client.activeWindow() == editor; }));
    EXPECT_EQ(focus->focusedWindow(), editor);
    const QList<xcb_window_t> stacking = client.rootWindows("_NET_CLIENT_LIST_STACKING");

    // The break: an unmanaged overlay takes the input focus. Nothing moves
    // the keyboard off a shown override-redirect window by itself (openbox
    // gives it back only once the overlay goes), so the editor having it
    // after the request is the request's doing.
    const xcb_window_t overlay = client.createWindow(true, 0);
    client.setFocus(overlay);
    ASSERT_EQ(client.inputFocus(), overlay);

    focus->focusWindow(editor);
    EXPECT_TRUE(waitFor([&] { return client.inputFocus() == editor; }))
        << "input focus on " << std::hex << client.inputFocus();
    // The window manager names the active window once it has seen the focus move.
    EXPECT_TRUE(waitFor([&] { return client.activeWindow() == editor; }))
        << "active window " << std::hex << client.activeWindow();
    client.unmap(overlay);
    EXPECT_EQ(client.inputFocus(), editor);
    EXPECT_EQ(client.rootWindows("_NET_CLIENT_LIST_STACKING"), stacking);

    // A managed window the window manager would not focus by itself (the
    // managed overlay) is activated through it.
    focus->focusWindow(terminal);
    EXPECT_TRUE(waitFor([&] { return client.activeWindow() == terminal; }));
    EXPECT_TRUE(focus->isWindowShown(terminal));

    // A window appearing is reported as the window manager lists it.
    QSignalSpy reported(focus.get(), &KeyboardFocus::windowsChanged);
    const xcb_window_t browser = client.createWindow(false, 300);
    EXPECT_TRUE(waitFor([&] {
        return !reported.isEmpty() && focus->managedWindows().contains(browser);
    })) << reported.size()
        << " reports";
}

// A window of ours that is shown, then hinted: the window manager (openbox)
// manages it, then reads the request that followed its map on Qt's
// connection, and marks it to skip the taskbar and pager.
TEST(X11TaskbarHint, TheWindowManagerKeepsAShownWindowOutOfTheTaskbar)
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // A window of the person's, adopted once the window manager runs.
    Client client;
    client.createWindow(false, 500);
    PeerProcess windowManager;
    windowManager.process().setProcessChannelMode(QProcess::MergedChannels);
    ASSERT_TRUE(windowManager.start(openbox, {QStringLiteral("--sm-disable")}, environment));
    ASSERT_TRUE(waitFor([&] { return client.rootWindows("_NET_CLIENT_LIST").size() == 1; }))
        << windowManager.process().readAll().toStdString();
    X11Connection x11;
    X11TaskbarHint hint(x11);

    QWindow panel;
    panel.setGeometry(100, 100, 300, 200);
    panel.show();
    hint.skipTaskbar(panel.winId());
    const auto states
        = [&] { return client.windowAtoms(xcb_window_t(panel.winId()), "_NET_WM_STATE"); };
    const xcb_atom_t skipTaskbar = x11.atom("_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = x11.atom("_NET_WM_STATE_SKIP_PAGER");
    EXPECT_TRUE(waitFor([&] {
        return states().contains(skipTaskbar) && states().contains(skipPager);
    })) << "states: "
        << states().size();
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
