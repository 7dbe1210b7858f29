/*
 * Reads the installed desktop entries once, at construction, into in-memory indexes and answers
 * look-ups from them. load walks each data directory's applications tree in the given order and
 * parses each file's [Desktop Entry] group by hand. It files every accepted entry under its id,
 * its lower-cased id, its lower-cased StartupWMClass and its lower-cased program name. The look-up
 * methods try these indexes in fixed orders and end with lower-cased fallbacks or a small alias
 * table. In this way a window, a process and a sound stream from one app resolve to the same id.
 */
#include "platform/desktopentryresolver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>

namespace
{

// The parts of a desktop file's [Desktop Entry] group we use. Hand-parsed:
// QSettings' INI reader treats ';' and ',' specially and would mangle values.
struct ParsedEntry {
    QString type;
    QString name;
    QHash<QString, QString> localizedNames; // locale in brackets -> Name[locale]=
    QString startupWMClass;
    QString exec;
    QStringList categories;
    bool hidden = false;
    bool noDisplay = false;
};

// The locale keys to try for LC_MESSAGES `locale`, best first, as the desktop
// entry spec orders them; the encoding part is ignored.
QStringList localeKeys(const QString &locale)
{
    // The modifier is split off before the encoding is dropped. For example, "de_DE.UTF-8@euro"
    // gives modifier "euro" and rest "de_DE". The lang is "de" and the country "DE". The keys are
    // de_DE@euro, de_DE, de@euro and de.
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString lang = rest;
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        lang = rest.left(underscore);
        country = rest.mid(underscore + 1);
    }
    // An empty, C or POSIX locale gives no keys, so only the plain Name= is used.
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return {};
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys.append(lang + u'_' + country + u'@' + modifier);
    if (!country.isEmpty())
        keys.append(lang + u'_' + country);
    if (!modifier.isEmpty())
        keys.append(lang + u'@' + modifier);
    keys.append(lang);
    return keys;
}

// Takes the first non-empty Name[key] in key order, so an empty Name[xx]= is skipped. Otherwise it
// returns the plain Name=, which may itself be empty.
QString nameFor(const ParsedEntry &parsed, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString name = parsed.localizedNames.value(key);
        if (!name.isEmpty())
            return name;
    }
    return parsed.name;
}

// An unreadable file yields a default ParsedEntry with an empty type and hidden false. load then
// accepts it as an application with no name and no program.
ParsedEntry parseDesktopFile(const QString &path)
{
    ParsedEntry parsed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return parsed;
    // Keys before the first group header, or in any other group such as a desktop action, are
    // ignored. The header must equal [Desktop Entry] exactly after trimming.
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no '=' at all, or with '=' as their first character, are skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A repeated key overwrites the earlier one. Hidden and NoDisplay are true only for the
        // exact text "true". For "Name[de]", mid(5, size - 6) keeps "de".
        if (key == u"Type")
            parsed.type = value;
        else if (key == u"Name")
            parsed.name = value;
        else if (key.startsWith(u"Name[") && key.endsWith(u']'))
            parsed.localizedNames.insert(key.mid(5, key.size() - 6), value);
        else if (key == u"Categories")
            parsed.categories = value.split(u';', Qt::SkipEmptyParts);
        else if (key == u"StartupWMClass")
            parsed.startupWMClass = value;
        else if (key == u"Exec")
            parsed.exec = value;
        else if (key == u"Hidden")
            parsed.hidden = value == u"true";
        else if (key == u"NoDisplay")
            parsed.noDisplay = value == u"true";
    }
    return parsed;
}

// The file name of the program Exec= starts, skipping an `env VAR=value`
// prefix. Quoting is rare in the program position; a quoted program is
// unquoted, arguments are ignored.
QString executableOf(const QString &exec)
{
    // For example, "env FOO=1 BAR=2 /usr/bin/foo --x" drops env and both assignments and yields
    // "foo".
    QStringList words = exec.split(u' ', Qt::SkipEmptyParts);
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == u"env") {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(u'='))
            words.removeFirst();
    }
    if (words.isEmpty())
        return {};
    QString program = words.first();
    // For example, "\"/opt/app/run\"" becomes /opt/app/run, and its file name "run" is returned.
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    return QFileInfo(program).fileName();
}

// Whether Exec= starts a program kept out of PATH for the session's own use
// (/usr/libexec, /usr/lib/<triplet>/libexec, …).
bool startsSessionHelper(const QString &exec)
{
    // Only the first space-separated word of Exec=, with its full path, is tested for a /libexec/
    // segment.
    const QString program = exec.section(u' ', 0, 0, QString::SectionSkipEmpty);
    return program.contains(QStringLiteral("/libexec/"));
}

// A Flatpak entry runs `flatpak run [options] <app id>`: the program that
// runs is the app's own, named by --command= when given, else unknown here.
QString flatpakCommandOf(const QString &exec)
{
    // For example, "flatpak run --branch=stable --command=foo org.x.Y" gives "foo". Without
    // --command= the result is empty. Every word is scanned, not only the options.
    const QStringList words = exec.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || QFileInfo(words.first()).fileName() != u"flatpak"
        || words.at(1) != u"run")
        return {};
    for (const QString &word : words) {
        if (word.startsWith(u"--command="))
            return QFileInfo(word.mid(10)).fileName();
    }
    return {};
}

// Programs whose file name is neither their desktop entry's id nor its Exec=
// program (the entry starts a wrapper script), by lower-cased name.
const QHash<QString, QString> &wellKnownPrograms()
{
    // The keys are lower case because appIdForExecutable looks up lower-cased names. The values
    // pass through installedSpelling, so they are returned even when no such entry is installed.
    static const QHash<QString, QString> programs {
        {QStringLiteral("chrome"), QStringLiteral("google-chrome")},
        {QStringLiteral("google-chrome-stable"), QStringLiteral("google-chrome")},
        {QStringLiteral("brave"), QStringLiteral("brave-browser")},
        {QStringLiteral("brave-browser-stable"), QStringLiteral("brave-browser")},
        {QStringLiteral("chromium-browser"), QStringLiteral("chromium")},
        {QStringLiteral("firefox-bin"), QStringLiteral("firefox")},
        {QStringLiteral("zoomwebinarplugin"), QStringLiteral("zoom")},
    };
    return programs;
}

QString stripDesktopSuffix(QString id)
{
    // Chops 8 characters, the length of ".desktop". An id without the suffix is returned
    // unchanged.
    if (id.endsWith(u".desktop"))
        id.chop(8);
    return id;
}

} // namespace

DesktopEntryResolver::DesktopEntryResolver()
    : DesktopEntryResolver(standardDataDirs(), environmentMessagesLocale())
{
}

DesktopEntryResolver::DesktopEntryResolver(
    const QStringList &dataDirs, const QString &messagesLocale)
{
    load(dataDirs, messagesLocale);
}

QString DesktopEntryResolver::environmentMessagesLocale()
{
    // The first non-empty variable wins. The result is empty when none is set.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QStringList DesktopEntryResolver::standardDataDirs()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The home directory comes first, so under load's first-wins rule a person's own entries
    // shadow the system's.
    QString home = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = env.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList all {home};
    // SkipEmptyParts drops the empty gaps left by "::" or by a trailing ':'.
    all += dirs.split(u':', Qt::SkipEmptyParts);
    return all;
}

void DesktopEntryResolver::load(const QStringList &dataDirs, const QString &messagesLocale)
{
    const QStringList keys = localeKeys(messagesLocale);
    QSet<QString> seen; // ids already decided by an earlier directory, hidden ones too
    for (const QString &dataDir : dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        QDirIterator it(
            root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A file in a subdirectory gets the directory names joined by '-'.
            const QString id
                = stripDesktopSuffix(QDir(root).relativeFilePath(path).replace(u'/', u'-'));
            // The id is marked seen before the file is parsed. So a hidden or non-application file
            // in an earlier directory also masks the same id in later directories.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const ParsedEntry parsed = parseDesktopFile(path);
            // An entry with no Type= is still accepted.
            if (parsed.hidden || (!parsed.type.isEmpty() && parsed.type != u"Application"))
                continue;
            // The program is the --command= of a flatpak run line. Failing that, it is the Exec=
            // program, unless that program is flatpak itself. This keeps "flatpak" from being
            // indexed as the program of every Flatpak app.
            QString program = flatpakCommandOf(parsed.exec);
            if (program.isEmpty() && QFileInfo(executableOf(parsed.exec)).fileName() != u"flatpak")
                program = executableOf(parsed.exec);
            Entry entry {id, nameFor(parsed, keys), parsed.startupWMClass, program,
                parsed.categories, !parsed.noDisplay && !startsSessionHelper(parsed.exec)};
            m_entries.insert(id, entry);
            // For ids that differ only in case, and for the StartupWMClass index, the last entry
            // inserted wins. The executable index below keeps the first entry instead.
            m_byLowerId.insert(id.toLower(), id);
            if (!entry.startupWMClass.isEmpty())
                m_byWmClass.insert(entry.startupWMClass.toLower(), id);
            if (!entry.executable.isEmpty() && !m_byExecutable.contains(entry.executable.toLower()))
                m_byExecutable.insert(entry.executable.toLower(), id);
        }
    }
}

std::optional<DesktopEntryResolver::Entry> DesktopEntryResolver::entry(const QString &appId) const
{
    const auto it = m_entries.constFind(appId);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

QString DesktopEntryResolver::displayName(const QString &appId) const
{
    const auto found = entry(appId);
    return found ? found->name : QString();
}

QStringList DesktopEntryResolver::categories(const QString &appId) const
{
    const auto found = entry(appId);
    return found ? found->categories : QStringList();
}

QString DesktopEntryResolver::matchWmClass(const QString &wmClass) const
{
    // An empty class returns empty without any look-up.
    if (wmClass.isEmpty())
        return {};
    const QString lower = wmClass.toLower();
    // StartupWMClass matches are tried before ids. So an entry naming this class outranks an entry
    // whose id happens to equal it.
    if (const auto it = m_byWmClass.constFind(lower); it != m_byWmClass.constEnd())
        return *it;
    if (const auto it = m_byLowerId.constFind(lower); it != m_byLowerId.constEnd())
        return *it;
    return {};
}

QString DesktopEntryResolver::installedSpelling(const QString &appId) const
{
    // An id that matches no entry is returned as given, in its original case.
    const auto it = m_byLowerId.constFind(appId.toLower());
    return it == m_byLowerId.constEnd() ? appId : *it;
}

QString DesktopEntryResolver::appIdForWindow(const WindowIdentity &window) const
{
    // A GTK application id outranks the KDE desktop file. A KDE value such as
    // "/usr/share/applications/org.kde.dolphin.desktop" is reduced to "org.kde.dolphin".
    if (!window.gtkApplicationId.isEmpty())
        return installedSpelling(window.gtkApplicationId);
    if (!window.kdeDesktopFile.isEmpty())
        return installedSpelling(stripDesktopSuffix(QFileInfo(window.kdeDesktopFile).fileName()));
    // StartupWMClass usually names the class; some entries name the instance.
    for (const QString &candidate : {window.wmClassClass, window.wmClassInstance}) {
        const QString id = matchWmClass(candidate);
        if (!id.isEmpty())
            return id;
    }
    // The fallback is lower-cased WM_CLASS. It is empty only when both class and instance are
    // empty.
    const QString fallback
        = window.wmClassClass.isEmpty() ? window.wmClassInstance : window.wmClassClass;
    return fallback.toLower();
}

QString DesktopEntryResolver::appIdForExecutable(const QString &fileName) const
{
    if (fileName.isEmpty())
        return {};
    const QString lower = fileName.toLower();
    // The order is id, then Exec= program, then StartupWMClass, then the alias table. For example,
    // "google-chrome-stable" falls through to the table and becomes "google-chrome".
    if (const auto it = m_byLowerId.constFind(lower); it != m_byLowerId.constEnd())
        return *it;
    if (const auto it = m_byExecutable.constFind(lower); it != m_byExecutable.constEnd())
        return *it;
    if (const auto it = m_byWmClass.constFind(lower); it != m_byWmClass.constEnd())
        return *it;
    if (const auto it = wellKnownPrograms().constFind(lower); it != wellKnownPrograms().constEnd())
        return installedSpelling(*it);
    return {};
}

QString DesktopEntryResolver::appIdForAudioStream(
    const QString &sandboxAppId, const QString &binary) const
{
    // A sandbox id takes precedence over the binary. An unmatched binary is returned lower-cased,
    // and empty inputs give an empty result.
    if (!sandboxAppId.isEmpty())
        return installedSpelling(sandboxAppId);
    const QString id = appIdForExecutable(binary);
    return id.isEmpty() ? binary.toLower() : id;
}
