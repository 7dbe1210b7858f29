/*
 * Looks at a path without following links, and moves anything there that is not a plain file to an
 * unused name beside it. setAside() picks that name with freeNameBeside() and retries when the
 * rename fails because the name was taken.
 */
#include "platform/plainfile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

std::optional<QString> PlainFile::whatElseIsAt(const QString &path)
{
    struct stat status {
    };
    // A failed lstat, meaning nothing is there, and a regular file both give none.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a link to %1").arg(QFileInfo(path).symLinkTarget());
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

QString PlainFile::freeNameBeside(const QString &path, const QString &suffix)
{
    const QString name = path + suffix;
    QString free = name;
    // A dangling link makes exists() false, so isSymLink() keeps its name from being chosen. With
    // "j" and ".old", when j.old and j.old-2 are held, the result is j.old-3.
    for (int n = 2; QFileInfo::exists(free) || QFileInfo(free).isSymLink(); ++n)
        free = name + QLatin1Char('-') + QString::number(n);
    return free;
}

std::optional<QString> PlainFile::setAside(const QString &path, const QString &suffix)
{
    // A name taken between the look and the rename is not overwritten: the
    // rename fails, and the next free name is tried.
    for (int tries = 0; tries < 10; ++tries) {
        const QString aside = freeNameBeside(path, suffix);
        if (QFile::rename(path, aside))
            return aside;
        // The rename failed while the chosen name is still free, so the cause is something else
        // and trying another name would not help.
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return std::nullopt;
    }
    return std::nullopt;
}
