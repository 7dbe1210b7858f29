/*
 * Finds where this process currently holds a file (matched by device and inode) open by stat()ing
 * each of its descriptor links. It returns an empty string when the file is open but has no name
 * left, and nullopt when no descriptor refers to it.
 */
#include "platform/linux/procfs/procopenfiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

std::optional<QString> ProcOpenFiles::currentPathOf(const FileIdentity &file) const
{
    const QString folder = QStringLiteral("/proc/self/fd");
    const QStringList descriptors = QDir(folder).entryList(QDir::AllEntries | QDir::System);
    for (const QString &descriptor : descriptors) {
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + descriptor);
        struct stat info {
        };
        // stat() follows the link to the open file itself, deleted or not.
        if (::stat(link.constData(), &info) != 0 || info.st_dev != file.device
            || info.st_ino != file.inode)
            continue;
        // A link count of zero means every name of the file is gone, so there is no path to
        // return.
        if (info.st_nlink == 0)
            return QString();
        // Read from the descriptor's link, the path follows renames made while the file is open.
        return QFile::symLinkTarget(QFile::decodeName(link));
    }
    return std::nullopt;
}
