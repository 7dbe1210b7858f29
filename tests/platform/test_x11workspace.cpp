// X11Workspace on Qt's own connection to a private Xvfb (with-xvfb.sh) where
// the test plays the window manager (root properties) and the applications
// (window properties); and the /proc scan over a hand-made process tree.
#include "platform/desktopentryresolver.h"
#include "platform/fake/faketicker.h"
#include "platform/linux/dpms/dpmsdisplayevents.h"
#include "platform/linux/x11-workspace/procapps.h"
#include "platform/linux/x11-workspace/x11workspace.h"
#include "platform/linux/x11/x11connection.h"
#include "platform/linux/x11/x11rootwindows.h"
#include "platform/linux/x11/x11windowproperties.h"
#include "support/peerprocess.h"
#include "support/qtprinters.h"
#include "support/x11qtevents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScopeGuard>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

void PrintTo(const RunningApp &app, std::ostream *os)
{
    *os << '{' << app.bundleIdentifier.toStdString() << ", " << app.localizedName.toStdString()
        << ", " << app.pid << '}';
}

namespace
{

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Windows with application properties, and the window manager's root lists.
class FakeDesktop
{
public:
    FakeDesktop()
    {
        m_c = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~FakeDesktop() { xcb_disconnect(m_c); }

    struct App {
        QByteArray wmClass; // "instance\0class\0"
        QByteArray gtkApplicationId;
        uint32_t pid = 0;
    };

    xcb_window_t create(const App &app)
    {
        const xcb_window_t w = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 0, 0, 100, 100, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        setApp(w, app);
        return w;
    }
    // Sets the window's application properties (those `app` leaves empty stay).
    void setApp(xcb_window_t w, const App &app)
    {
        if (!app.wmClass.isEmpty())
            set(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, app.wmClass.size(),
                app.wmClass.constData());
        if (!app.gtkApplicationId.isEmpty())
            set(w, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), 8, app.gtkApplicationId.size(),
                app.gtkApplicationId.constData());
        if (app.pid)
            set(w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &app.pid);
    }
    void setClientList(const QList<xcb_window_t> &windows)
    {
        set(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, windows.size(),
            windows.constData());
    }
    void setActive(xcb_window_t window)
    {
        set(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
    }
    // A root property of no interest to the app, as other programs set them.
    void setOtherProgramsProperty(uint32_t value)
    {
        set(m_root, atom("_OTHER_PROGRAMS_STATE"), XCB_ATOM_CARDINAL, 32, 1, &value);
    }
    // A window property of no interest to the app, as a terminal's title.
    void setTitle(xcb_window_t w, const QByteArray &title)
    {
        set(w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, title.size(), title.constData());
    }
    void destroy(xcb_window_t w) { xcb_destroy_window(m_c, w); }
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }
    void set(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, uint8_t format, qsizetype count,
        const void *data)
    {
        xcb_change_property(
            m_c, XCB_PROP_MODE_REPLACE, w, property, type, format, uint32_t(count), data);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
};

using X11QtEvents::handleEventsSentSoFar;
using X11QtEvents::requestsSentBy;

class X11WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through with-xvfb.sh";
        // The window manager's lists as no earlier test left them.
        m_desktop.setActive(XCB_WINDOW_NONE);
        m_desktop.setClientList({});
        m_desktop.sync();
        writeFile(m_data.filePath("applications/firefox-esr.desktop"),
            "[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=firefox-esr %u\n");
        writeFile(m_data.filePath("applications/org.gnome.TextEditor.desktop"),
            "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
        // A windowless app: a copy of sleep under a name no other process has
        // (the same test may run in another build tree at the same time).
        m_recorderName = "recorder-" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        const QString binary = m_data.filePath(m_recorderName);
        ASSERT_TRUE(QFile::copy("/bin/sleep", binary));
        ASSERT_TRUE(m_recorder.start(binary, {"600"}));
        writeFile(m_data.filePath("applications/org.example.Recorder.desktop"),
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + m_recorderName.toUtf8()
                + "\n");
    }

    FakeDesktop m_desktop;
    QTemporaryDir m_data;
    QString m_recorderName;
    PeerProcess m_recorder;
};

TEST_F(X11WorkspaceTest, FrontmostAndRunningAppsFromWindowsAndProcesses)
{
    FakeDesktop &desktop = m_desktop;
    const xcb_window_t editor
        = desktop.create({"gnome-text-editor\0Gnome-text-editor\0", "org.gnome.TextEditor", 4001});
    const xcb_window_t browser
        = desktop.create({QByteArray("Navigator\0firefox-esr\0", 22), "", 4002});
    const xcb_window_t browser2
        = desktop.create({QByteArray("Navigator\0firefox-esr\0", 22), "", 4002});
    const xcb_window_t terminal = desktop.create({QByteArray("xterm\0XTerm\0", 12), "", 4003});
    const xcb_window_t nameless = desktop.create({});
    // One of ours, with no desktop entry installed for it (a build tree).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.farlook.Farlook"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Farlook"));
    const auto unnamed = qScopeGuard([] {
        QGuiApplication::setDesktopFileName({});
        QGuiApplication::setApplicationDisplayName({});
    });
    QWindow ours;
    ours.create();
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    X11Connection x;
    X11Workspace workspace(resolver, x);

    desktop.sync();
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt); // no active window yet

    struct Case {
        const char *scenario;
        xcb_window_t active;
        std::optional<RunningApp> expected;
    };
    const Case cases[] = {
        {"GTK application id", editor, RunningApp {"org.gnome.TextEditor", "Text Editor", 4001}},
        {"WM_CLASS matched to an entry", browser, RunningApp {"firefox-esr", "Firefox ESR", 4002}},
        {"no entry: class lower-cased, class as name", terminal,
            RunningApp {"xterm", "XTerm", 4003}},
        {"a window naming nothing", nameless, std::nullopt},
        {"ours: the application's own id and name", xcb_window_t(ours.winId()),
            RunningApp {"org.farlook.Farlook", "Farlook", QCoreApplication::applicationPid()}},
    };
    for (const Case &c : cases) {
        desktop.setActive(c.active);
        desktop.sync();
        ASSERT_TRUE(handleEventsSentSoFar(x));
        EXPECT_EQ(workspace.frontmostApplication(), c.expected) << c.scenario;
    }

    desktop.setClientList({browser, editor, browser2, terminal, nameless});
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    const QList<RunningApp> running = workspace.runningApplications();
    ASSERT_GE(running.size(), 4);
    EXPECT_EQ(running[0].bundleIdentifier, "firefox-esr"); // client-list order, one entry per app
    EXPECT_EQ(running[1].bundleIdentifier, "org.gnome.TextEditor");
    EXPECT_EQ(running[2].bundleIdentifier, "xterm");
    EXPECT_EQ(running[3],
        (RunningApp {
            "org.example.Recorder", "Recorder", m_recorder.process().processId()})); // from /proc
}

// The idle path: asking every second sends no request while nothing the
// answers depend on changes, whatever else other programs change (another
// root property, a window's title). A change of the lists or of what names a
// window is seen at the next ask.
TEST_F(X11WorkspaceTest, AsksTheServerOnlyAfterAChangeOfWhatItAnswersFrom)
{
    FakeDesktop &desktop = m_desktop;
    const xcb_window_t editor
        = desktop.create({"gnome-text-editor\0Gnome-text-editor\0", "org.gnome.TextEditor", 4001});
    const xcb_window_t browser
        = desktop.create({QByteArray("Navigator\0firefox-esr\0", 22), "", 4002});
    desktop.setActive(editor);
    desktop.setClientList({editor});
    desktop.sync();
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    X11Connection x;
    X11Workspace workspace(resolver, x);
    // The desktop's set-up reaches Qt's connection as notices too.
    ASSERT_TRUE(handleEventsSentSoFar(x));
    ASSERT_EQ(workspace.frontmostApplication()->bundleIdentifier, "org.gnome.TextEditor");
    ASSERT_EQ(
        workspace.runningApplications().constFirst().bundleIdentifier, "org.gnome.TextEditor");

    const auto ask = [&] {
        workspace.frontmostApplication();
        workspace.runningApplications();
    };
    desktop.setOtherProgramsProperty(1);
    desktop.setTitle(editor, "~/notes.txt - Text Editor");
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_EQ(requestsSentBy(x, ask), 0u);
    EXPECT_EQ(requestsSentBy(x, ask), 0u);

    QSignalSpy activeChanged(&x.rootWindows(), &X11RootWindows::activeWindowChanged);
    QSignalSpy clientsChanged(&x.rootWindows(), &X11RootWindows::clientListChanged);
    desktop.setActive(browser);
    desktop.setClientList({editor, browser});
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_EQ(activeChanged.count(), 1);
    EXPECT_EQ(clientsChanged.count(), 1);
    EXPECT_GT(requestsSentBy(x, ask), 0u);
    EXPECT_EQ(workspace.frontmostApplication(), (RunningApp {"firefox-esr", "Firefox ESR", 4002}));
    const QList<RunningApp> running = workspace.runningApplications();
    ASSERT_GE(running.size(), 2);
    EXPECT_EQ(running[1], (RunningApp {"firefox-esr", "Firefox ESR", 4002}));
    EXPECT_EQ(requestsSentBy(x, ask), 0u);

    // The window manager announcing the same window again changes nothing.
    desktop.setActive(browser);
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "firefox-esr");
}

// A window whose properties change names another app at the next ask, in
// front and among the running apps; one that leaves the client list is
// forgotten, and an id of it coming back is read afresh.
TEST_F(X11WorkspaceTest, AWindowWhosePropertiesChangeIsNamedAfresh)
{
    FakeDesktop &desktop = m_desktop;
    const xcb_window_t window
        = desktop.create({"gnome-text-editor\0Gnome-text-editor\0", "org.gnome.TextEditor", 4001});
    desktop.setClientList({window});
    desktop.setActive(window);
    desktop.sync();
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    X11Connection x;
    X11Workspace workspace(resolver, x);
    ASSERT_EQ(
        workspace.runningApplications().constFirst().bundleIdentifier, "org.gnome.TextEditor");
    ASSERT_EQ(workspace.frontmostApplication()->bundleIdentifier, "org.gnome.TextEditor");

    desktop.setApp(window, {QByteArray("Navigator\0firefox-esr\0", 22), "firefox-esr", 4002});
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_EQ(workspace.frontmostApplication(), (RunningApp {"firefox-esr", "Firefox ESR", 4002}));
    EXPECT_EQ(workspace.runningApplications().constFirst(),
        (RunningApp {"firefox-esr", "Firefox ESR", 4002}));

    // Gone from the list: no longer watched, so no notice of it reaches us.
    desktop.setClientList({});
    desktop.setActive(XCB_WINDOW_NONE);
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    workspace.runningApplications();
    QSignalSpy changed(&x.windowProperties(), &X11WindowProperties::changed);
    desktop.setApp(
        window, {"gnome-text-editor\0Gnome-text-editor\0", "org.gnome.TextEditor", 4001});
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_TRUE(changed.isEmpty());
    desktop.setClientList({window});
    desktop.setActive(window);
    desktop.sync();
    ASSERT_TRUE(handleEventsSentSoFar(x));
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "org.gnome.TextEditor");
}

// Qt's connection keeps the events it selected on the root window; ours are
// selected on other clients' windows only.
TEST_F(X11WorkspaceTest, LeavesQtsRootEventMaskAsQtChoseIt)
{
    const auto rootMask = [](xcb_connection_t *c) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_window_attributes_reply_t *reply
            = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
        const uint32_t mask = reply ? reply->your_event_mask : 0;
        std::free(reply);
        return mask;
    };
    X11Connection x;
    const uint32_t before = rootMask(x.handle());
    ASSERT_TRUE(before & XCB_EVENT_MASK_PROPERTY_CHANGE) << "Qt selects them by itself";
    const xcb_window_t editor = m_desktop.create(
        {"gnome-text-editor\0Gnome-text-editor\0", "org.gnome.TextEditor", 4001});
    m_desktop.setClientList({editor});
    m_desktop.setActive(editor);
    m_desktop.sync();
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    X11Workspace workspace(resolver, x);
    workspace.frontmostApplication();
    workspace.runningApplications();
    EXPECT_EQ(rootMask(x.handle()), before);
}

// A hand-made /proc of our own processes.
class ProcTree
{
public:
    struct Process {
        qint64 pid;
        const char *exe;
        const char *comm;
        int started;
        const char *environment = ""; // entries each ended by '|' (a NUL in /proc)
    };

    QString path() const { return m_dir.path(); }

    void add(const Process &p) { write(p, m_dir.filePath(QString::number(p.pid))); }
    // Another process under the same pid, in a directory of its own (another inode).
    void replace(const Process &p)
    {
        const QString dir = m_dir.filePath(QString::number(p.pid));
        write(p, dir + ".new");
        remove(p.pid);
        QDir().rename(dir + ".new", dir);
    }
    void remove(qint64 pid) { QDir(m_dir.filePath(QString::number(pid))).removeRecursively(); }
    // The last pid handed out, as loadavg reports it.
    void setLastPid(qint64 pid)
    {
        writeFile(
            m_dir.filePath("loadavg"), "0.10 0.20 0.30 1/180 " + QByteArray::number(pid) + "\n");
    }

private:
    void write(const Process &p, const QString &dir)
    {
        QDir().mkpath(dir);
        QFile::link(p.exe, dir + "/exe");
        writeFile(dir + "/comm", QByteArray(p.comm) + "\n");
        // pid (comm with spaces) state ppid … field 22 is the start time.
        QByteArray stat = QByteArray::number(p.pid) + " (a (weird) name) S";
        for (int field = 4; field <= 21; ++field)
            stat += " 0";
        stat += " " + QByteArray::number(p.started) + " 0 0\n";
        writeFile(dir + "/stat", stat);
        writeFile(dir + "/environ", QByteArray(p.environment).replace('|', '\0'));
    }

    QTemporaryDir m_dir;
};

class ProcAppsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(m_data.filePath("applications/vlc.desktop"),
            "[Desktop Entry]\nType=Application\nName=VLC\nExec=vlc %U\n");
        writeFile(m_data.filePath("applications/org.example.Tool.desktop"),
            "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool.py\n");
    }

    QTemporaryDir m_data;
    ProcTree m_proc;
};

TEST_F(ProcAppsTest, OwnAppsOncePerIdOldestFirst)
{
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    const ProcTree::Process processes[] = {
        {300, "/usr/bin/vlc", "vlc", 50},
        {200, "/usr/bin/vlc", "vlc", 90}, // a second VLC: listed once, under the older
        {400, "/usr/bin/python3.11", "tool.py", 10}, // a script: named by its command name
        {500, "/usr/bin/bash", "bash", 5}, // no entry: not an app
        {600, "/usr/bin/vlc (deleted)", "vlc", 70},
    };
    for (const ProcTree::Process &p : processes)
        m_proc.add(p);
    writeFile(m_proc.path() + "/self-not-a-pid/stat", "x");
    // Names that only start like a pid are no process.
    for (const char *name : {"/12vlc", "/0"}) {
        QDir().mkpath(m_proc.path() + name);
        QFile::link("/usr/bin/vlc", m_proc.path() + name + "/exe");
        writeFile(m_proc.path() + name + "/comm", "vlc\n");
    }

    ProcApps scanner(resolver, m_proc.path());
    const QList<RunningApp> apps = scanner.look();
    EXPECT_EQ(apps, (QList<RunningApp> {{"org.example.Tool", "Tool", 400}, {"vlc", "VLC", 300}}));
}

// A process that shows another login session of ours runs there: no app
// here. One that shows no session (started by the user's service manager)
// counts, and without a session of our own every process does.
TEST_F(ProcAppsTest, AppsOfAnotherLoginSessionDoNotRunHere)
{
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    m_proc.add({300, "/usr/bin/vlc", "vlc", 50, "HOME=/home/a|XDG_SESSION_ID=7|"});
    m_proc.add({400, "/usr/bin/python3.11", "tool.py", 10, "XDG_SESSION_ID=2|LANG=C|"});
    m_proc.add({500, "/usr/bin/vlc", "vlc", 90, "HOME=/home/a|"});
    struct Row {
        const char *scenario;
        QByteArray ours;
        QList<RunningApp> apps;
    };
    const Row rows[] = {
        {"in session 2", "2", {{"org.example.Tool", "Tool", 400}, {"vlc", "VLC", 500}}},
        {"in session 7", "7", {{"vlc", "VLC", 300}}},
        {"no session known", {}, {{"org.example.Tool", "Tool", 400}, {"vlc", "VLC", 300}}},
    };
    for (const Row &row : rows) {
        ProcApps scanner(resolver, m_proc.path(), row.ours);
        EXPECT_EQ(scanner.look(), row.apps) << row.scenario;
    }
}

// Only what started since the last look is read; a pid taken by another
// process is read again; what a window already named is not read at all.
TEST_F(ProcAppsTest, ReadsOnlyProcessesNewSinceTheLastLook)
{
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    m_proc.add({300, "/usr/bin/vlc", "vlc", 50});
    m_proc.add({500, "/usr/bin/bash", "bash", 5});
    ProcApps scanner(resolver, m_proc.path());
    EXPECT_EQ(scanner.look(), (QList<RunningApp> {{"vlc", "VLC", 300}}));
    EXPECT_EQ(scanner.processesReadAtLastLook(), 2);

    // The shell was caught before it exec'd the tool: its second read names it.
    QFile::remove(m_proc.path() + "/500/exe");
    QFile::link("/usr/bin/python3.11", m_proc.path() + "/500/exe");
    writeFile(m_proc.path() + "/500/comm", "tool.py\n");
    EXPECT_EQ(scanner.look(),
        (QList<RunningApp> {{"org.example.Tool", "Tool", 500}, {"vlc", "VLC", 300}}));
    EXPECT_EQ(scanner.processesReadAtLastLook(), 1);

    EXPECT_EQ(scanner.look(),
        (QList<RunningApp> {{"org.example.Tool", "Tool", 500}, {"vlc", "VLC", 300}}));
    EXPECT_EQ(scanner.processesReadAtLastLook(), 0);
    m_proc.remove(500);

    m_proc.add({400, "/usr/bin/python3.11", "tool.py", 60});
    EXPECT_EQ(scanner.look(),
        (QList<RunningApp> {{"vlc", "VLC", 300}, {"org.example.Tool", "Tool", 400}}));
    EXPECT_EQ(scanner.processesReadAtLastLook(), 1);

    // The first tool exits, and VLC's pid goes to another tool.
    m_proc.remove(400);
    m_proc.replace({300, "/usr/bin/python3.11", "tool.py", 80});
    EXPECT_EQ(scanner.look(), (QList<RunningApp> {{"org.example.Tool", "Tool", 300}}));
    EXPECT_EQ(scanner.processesReadAtLastLook(), 1);

    m_proc.add({700, "/usr/bin/vlc", "vlc", 90});
    const QHash<qint64, RunningApp> named {{700, RunningApp {"vlc", "VLC", 700}}};
    EXPECT_EQ(scanner.look(named), (QList<RunningApp> {{"org.example.Tool", "Tool", 300}}));
    EXPECT_EQ(scanner.processesReadAtLastLook(), 0);
}

// While the last pid handed out stays put no process started, so a look
// lists nothing; it still drops an app that exited, names a process caught
// before its exec, reads a pid whose window went away, and lists everything
// again every fullLookEvery looks.
TEST_F(ProcAppsTest, WhileNoProcessStartsOnlyTheKnownOnesAreChecked)
{
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    m_proc.add({300, "/usr/bin/vlc", "vlc", 50});
    m_proc.add({500, "/usr/bin/bash", "bash", 5});
    m_proc.setLastPid(500);
    ProcApps scanner(resolver, m_proc.path());
    EXPECT_EQ(scanner.look(), (QList<RunningApp> {{"vlc", "VLC", 300}}));
    EXPECT_TRUE(scanner.listedAtLastLook());

    QFile::remove(m_proc.path() + "/500/exe");
    QFile::link("/usr/bin/python3.11", m_proc.path() + "/500/exe");
    writeFile(m_proc.path() + "/500/comm", "tool.py\n");
    m_proc.remove(300);
    EXPECT_EQ(scanner.look(), (QList<RunningApp> {{"org.example.Tool", "Tool", 500}}));
    EXPECT_FALSE(scanner.listedAtLastLook());
    EXPECT_EQ(scanner.processesReadAtLastLook(), 1);

    m_proc.add({600, "/usr/bin/vlc", "vlc", 90});
    m_proc.setLastPid(600);
    const QHash<qint64, RunningApp> named {{600, RunningApp {"vlc", "VLC", 600}}};
    EXPECT_EQ(scanner.look(named), (QList<RunningApp> {{"org.example.Tool", "Tool", 500}}));
    EXPECT_TRUE(scanner.listedAtLastLook());
    EXPECT_EQ(scanner.look(),
        (QList<RunningApp> {{"org.example.Tool", "Tool", 500}, {"vlc", "VLC", 600}}));
    EXPECT_FALSE(scanner.listedAtLastLook());
    EXPECT_EQ(scanner.processesReadAtLastLook(), 1);

    int looks = 1;
    while (!scanner.listedAtLastLook() && looks <= ProcApps::fullLookEvery) {
        scanner.look();
        ++looks;
    }
    EXPECT_TRUE(scanner.listedAtLastLook());
    EXPECT_LE(looks, ProcApps::fullLookEvery);
}

TEST_F(X11WorkspaceTest, AProcessStartedAfterTheFirstLookIsSeen)
{
    const QString playerName = m_recorderName + "-player";
    writeFile(m_data.filePath("applications/org.example.Player.desktop"),
        "[Desktop Entry]\nType=Application\nName=Player\nExec=" + playerName.toUtf8() + "\n");
    const DesktopEntryResolver resolver {QStringList {m_data.path()}};
    ProcApps scanner(resolver);
    const auto hasPlayer = [](const QList<RunningApp> &apps) {
        return std::any_of(apps.cbegin(), apps.cend(),
            [](const RunningApp &app) { return app.bundleIdentifier == "org.example.Player"; });
    };
    EXPECT_FALSE(hasPlayer(scanner.look()));

    ASSERT_TRUE(QFile::copy("/bin/sleep", m_data.filePath(playerName)));
    PeerProcess player;
    ASSERT_TRUE(player.start(m_data.filePath(playerName), {"600"}));
    const QList<RunningApp> apps = scanner.look();
    EXPECT_TRUE(
        apps.contains(RunningApp {"org.example.Player", "Player", player.process().processId()}));
    EXPECT_TRUE(apps.contains(
        RunningApp {"org.example.Recorder", "Recorder", m_recorder.process().processId()}));
}

TEST(DpmsDisplayEvents, WithoutDpmsDisplaysCountAsAwakeAndStaySilent)
{
    {
        X11Connection connection; // Xvfb has no DPMS extension
        FakeTicker ticker;
        DpmsDisplayEvents events(connection, ticker);
        QSignalSpy slept(&events, &DpmsDisplayEvents::displaysDidSleep);
        QSignalSpy woke(&events, &DpmsDisplayEvents::displaysDidWake);
        events.start();
        events.poll();
        for (int tick = 0; tick < 2 * DpmsDisplayEvents::ticksPerPoll; ++tick)
            ticker.fire();
        EXPECT_FALSE(events.isSupported());
        EXPECT_TRUE(events.isMainDisplayAwake());
        EXPECT_FALSE(events.isPolling()) << "nothing to ask: the ticks do no work";
        EXPECT_EQ(slept.count() + woke.count(), 0);
    }
}

} // namespace
