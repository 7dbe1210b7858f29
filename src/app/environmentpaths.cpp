/*
 * Checks at start-up that the environment variables naming Farlook's folders can be used.
 * settleHome fills an empty HOME from the password database and refuses a relative path, the root,
 * or a folder that is missing. usable checks that every variable in use survives Qt's file-name
 * decode and encode unchanged. It logs the first one that does not, with its bytes escaped.
 */
#include "app/environmentpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <array>
#include <pwd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPaths, "org.farlook.Farlook.Paths")

namespace
{

bool roundTrips(const QByteArray &bytes)
{
    // An unset variable yields empty bytes, which round-trip, so only present but undecodable
    // values fail.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// The bytes as they are, those outside printable ASCII as \xNN.
QString escaped(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, a tab becomes "\x09" and byte 0xE9 becomes "\xe9"; printable ASCII is kept
        // as it is.
        if (byte >= 0x20 && byte < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

namespace EnvironmentPaths
{

bool settleHome()
{
    // A non-empty HOME is left alone here; usable() checks its bytes later.
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return true;
    const uid_t user = ::getuid();
    // Not thread-safe, and no other thread runs yet.
    const passwd *account = ::getpwuid(user);
    const QString home
        = account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
    // cleanPath makes "//" or "/." count as the root; isDir() also fails when the folder does not
    // exist.
    if (QDir::isRelativePath(home) || QDir::cleanPath(home) == QDir::rootPath()
        || !QFileInfo(home).isDir()) {
        const QString given
            = account ? QStringLiteral("\"%1\"").arg(home) : QStringLiteral("no entry");
        qCCritical(lcPaths,
            "HOME is not set, and the password database gives user %u no home folder that exists "
            "(%s): Farlook does not start, rather than keep its files at the file system's root",
            user, qUtf8Printable(given));
        return false;
    }
    // The raw pw_dir bytes are exported, not the decoded text, so HOME names exactly the folder
    // the database gives.
    qputenv("HOME", QByteArray(account->pw_dir));
    qCWarning(lcPaths,
        "HOME is not set: using %s, the home folder the password database gives user %s",
        qUtf8Printable(home), account->pw_name);
    return true;
}

bool usable()
{
    // HOME only stands in when a folder's own variable is unset.
    const bool homeInUse = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
        || qEnvironmentVariableIsEmpty("XDG_DATA_HOME");
    const std::array<const char *, 4> names {
        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"};
    for (const char *name : names) {
        if (qstrcmp(name, "HOME") == 0 && !homeInUse)
            continue;
        const QByteArray bytes = qgetenv(name);
        if (roundTrips(bytes))
            continue;
        qCCritical(lcPaths).noquote()
            << QStringLiteral("%1 is not valid UTF-8 (%2): Farlook would keep its files in "
                              "another folder than the one named, so it does not start")
                   .arg(QLatin1String(name), escaped(bytes));
        return false;
    }
    return true;
}

} // namespace EnvironmentPaths
