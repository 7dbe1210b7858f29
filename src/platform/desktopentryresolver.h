#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What identifies a window's application, read from its X11 properties. Any
// field may be empty when the window does not set it.
struct WindowIdentity {
    QString gtkApplicationId; // _GTK_APPLICATION_ID
    QString kdeDesktopFile; // _KDE_NET_WM_DESKTOP_FILE (an id or a path)
    QString wmClassInstance; // WM_CLASS, first string
    QString wmClassClass; // WM_CLASS, second string
};

// Turns windows, processes and sound streams into app ids (desktop-entry ids
// without ".desktop", e.g. "firefox-esr", "org.gnome.Nautilus") and app ids
// into display names, from the installed desktop entries. One resolver serves
// the tracker, smart pause, categories and the running-apps list, so the three
// sources name one app by one id: ids they report (GTK, KDE, Flatpak portal)
// are matched to installed entries ignoring case, program names through the
// entries' Exec= (a Flatpak entry's --command=), StartupWMClass and ids, and
// programs whose name is no entry's (Chrome's "chrome") through a small table
// of well-known aliases. Ids may still differ in case from lists written by
// hand; compare them ignoring case.
//
// Entries are read once, at construction, from <dir>/applications of each data
// directory (earlier directories win, as XDG prescribes). Immutable afterwards,
// so one instance may be shared across threads.
class DesktopEntryResolver
{
public:
    struct Entry {
        QString id;
        // Name= in the messages locale (the best Name[…]= as the desktop entry
        // spec orders them: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER,
        // lang), else the plain Name=.
        QString name;
        QString startupWMClass; // StartupWMClass=
        QString executable; // file name of Exec='s program
        QStringList categories; // Categories=, the freedesktop menu categories in file order
        // Whether a person meets it as an app: false for NoDisplay=true (a
        // helper, a MIME handler, an interpreter) and for programs under a
        // libexec folder (services the session starts, such as the portals).
        bool listed = true;
    };

    // Reads $XDG_DATA_HOME and $XDG_DATA_DIRS (with their XDG defaults),
    // names in the environment's messages locale.
    DesktopEntryResolver();
    // `messagesLocale` as LC_MESSAGES spells it ("de_DE.UTF-8@euro"); empty
    // reads the plain Name= only.
    explicit DesktopEntryResolver(
        const QStringList &dataDirs, const QString &messagesLocale = QString());

    static QStringList standardDataDirs();
    // The first set of LC_ALL, LC_MESSAGES and LANG, as POSIX orders them.
    static QString environmentMessagesLocale();

    std::optional<Entry> entry(const QString &appId) const;
    // The entry's (localised) Name=, or empty when the id has no entry.
    QString displayName(const QString &appId) const;
    // The entry's Categories=, empty when the id has no entry.
    QStringList categories(const QString &appId) const;

    // The app id of a window: the GTK application id or the KDE desktop file
    // when set; else WM_CLASS matched against entries' StartupWMClass, then
    // against entry ids; else the lower-cased WM_CLASS class (instance when
    // the class is empty). Empty when the window names nothing at all.
    QString appIdForWindow(const WindowIdentity &window) const;

    // The app id of a program by its file name (a process's executable, a
    // sound stream's binary): the entry whose id, Exec= program or
    // StartupWMClass equals it (ignoring case), else the well-known app the
    // program belongs to, else empty.
    QString appIdForExecutable(const QString &fileName) const;

    // The app id of a sound stream: the sandbox's app id when the stream
    // carries one (Flatpak), else its program's (as appIdForExecutable, else
    // the lower-cased program name). Empty when the stream names neither.
    QString appIdForAudioStream(const QString &sandboxAppId, const QString &binary) const;

    // An id some source reported (a GTK application id, a portal app id),
    // spelled as the installed entry spells it when one matches ignoring case.
    QString installedSpelling(const QString &appId) const;

private:
    void load(const QStringList &dataDirs, const QString &messagesLocale);
    QString matchWmClass(const QString &wmClass) const;

    QHash<QString, Entry> m_entries;
    QHash<QString, QString> m_byWmClass; // lower-cased StartupWMClass -> id
    QHash<QString, QString> m_byLowerId; // lower-cased id -> id
    QHash<QString, QString> m_byExecutable; // lower-cased Exec= file name -> id
};
