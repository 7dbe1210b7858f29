/*
 * Makes a folder path and, when that fails, finds why. It walks up to the first missing folder on
 * the way and checks for a file or a dangling link there. It then tries mkdir on just that one
 * folder, so the system's own error number names the cause.
 */
#include "platform/makefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

std::optional<FolderFailure> makeFolder(const QString &folder)
{
    if (QDir().mkpath(folder))
        return std::nullopt;
    // The nearest folder on the way that exists (links followed), and the
    // first one below it that does not.
    QString missing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString existing = QFileInfo(missing).absolutePath();
    // Climbs until a parent exists or the root is reached, where absolutePath() returns the path
    // itself, so the loop ends even when nothing exists. For /a/b/c with only /a present, missing
    // ends as /a/b and existing as /a.
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath()) {
        missing = existing;
        existing = QFileInfo(existing).absolutePath();
    }
    // A non-folder standing at the missing spot itself is what blocks the way, so it becomes the
    // one reported as a file.
    if (QFileInfo::exists(missing) && !QFileInfo(missing).isDir())
        existing = missing;
    if (!QFileInfo(existing).isDir())
        return FolderFailure {QStringLiteral("%1 is a file, not a folder").arg(existing), ENOTDIR};
    const QFileInfo link(missing);
    // exists() follows the link and says no, while isSymLink() does not follow it.
    if (link.isSymLink() && !link.exists()) {
        return FolderFailure {QStringLiteral("%1 is a link to %2, which is missing")
                                  .arg(missing, link.symLinkTarget()),
            ENOENT};
    }
    // Only one level is made, so errno describes that folder alone; EEXIST means something
    // appeared there after the checks above.
    if (::mkdir(QFile::encodeName(missing).constData(), 0777) == 0 || errno == EEXIST) {
        // Made meanwhile: the rest of the way may still fail.
        if (QDir().mkpath(folder))
            return std::nullopt;
        return FolderFailure {QStringLiteral("%1 could not be made").arg(folder), EIO};
    }
    const int error = errno;
    switch (error) {
    case EACCES:
    case EPERM:
        return FolderFailure {QStringLiteral("%1 may not be written to").arg(existing), error};
    case EROFS:
        return FolderFailure {
            QStringLiteral("%1 is on a read-only file system").arg(existing), error};
    default:
        return FolderFailure {
            QStringLiteral("%1: %2").arg(missing, QString::fromLocal8Bit(std::strerror(error))),
            error};
    }
}
