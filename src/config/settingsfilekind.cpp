#include "config/settingsfilekind.h"

#include <QFile>

#include <sys/stat.h>

namespace
{

QString kindName(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

} // namespace

std::optional<QString> SettingsFileKind::notRegularReason(const QString &path)
{
    struct stat target {
    };
    // stat, not lstat: a link is judged by what it points to.
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        return std::nullopt; // absent (or a dangling link): saving creates it
    // A folder neither blocks nor is written through; saving to it fails and
    // is reported as any other unsaveable path.
    if (S_ISREG(target.st_mode) || S_ISDIR(target.st_mode))
        return std::nullopt;
    struct stat link {
    };
    const bool isLink
        = ::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode);
    return QStringLiteral("%1 is %2%3, not a regular file")
        .arg(path, isLink ? QStringLiteral("a link to ") : QString(), kindName(target.st_mode));
}
