#include "shell/launchatlogin.h"

#include "platform/makefolder.h"
#include "platform/plainfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcLoginItem, "org.farlook.Farlook.LoginItem")

namespace
{

const QString errorPrefix = QStringLiteral("Couldn't update the login item: ");

// Exec values are split like a shell word list: an argument holding a reserved
// character is double-quoted, with ", `, $ and \ escaped inside the quotes; a
// literal % is written %%. The path comes from the file system, so it is quoted
// whatever it holds rather than trusted to be plain.
QString quotedExecArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The desktop-entry string escape applies on top of the Exec quoting.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    quoted.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return quoted;
}

} // namespace

QString LaunchAtLogin::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/org.farlook.Farlook.desktop");
}

QString LaunchAtLogin::entryText(const QString &executable)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Farlook\n"
                          "Comment=Eye-break timer\n"
                          "Exec=%1\n"
                          "Icon=org.farlook.Farlook\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quotedExecArgument(executable));
}

std::optional<QString> LaunchAtLogin::set(bool enabled)
{
    const QString path = entryPath();
    if (!enabled) {
        QFile entry(path);
        if (!entry.exists() || entry.remove())
            return std::nullopt;
        return errorPrefix + entry.errorString();
    }

    const QString folder = QFileInfo(path).absolutePath();
    if (const std::optional<FolderFailure> failure = makeFolder(folder))
        return errorPrefix
            + QStringLiteral("cannot create the folder %1: %2").arg(folder, failure->reason);
    // QSaveFile replaces a link's target: whatever stands at the path and is
    // no plain file is moved aside first, never written through.
    if (const std::optional<QString> what = PlainFile::whatElseIsAt(path)) {
        const std::optional<QString> aside
            = PlainFile::setAside(path, QStringLiteral(".set-aside"));
        if (!aside)
            return errorPrefix
                + QStringLiteral("%1 is %2 and cannot be moved aside").arg(path, *what);
        qCWarning(lcLoginItem, "%s was %s; set aside as %s", qUtf8Printable(path),
            qUtf8Printable(*what), qUtf8Printable(*aside));
    }

    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Text))
        return errorPrefix + entry.errorString();
    entry.write(entryText(QCoreApplication::applicationFilePath()).toUtf8());
    if (!entry.commit())
        return errorPrefix + entry.errorString();
    return std::nullopt;
}

bool LaunchAtLogin::isEnabled()
{
    return QFileInfo::exists(entryPath());
}
