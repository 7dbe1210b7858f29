#pragma once

#include <QString>

#include <optional>

// Why a folder could not be made, in the words of its real cause.
struct FolderFailure {
    // "/x/y is a file, not a folder", "/x may not be written to", "/x is on
    // a read-only file system", "/x is a link to /y, which is missing".
    QString reason;
    // The system's error number for it (ENOTDIR, EACCES, EROFS, ENOENT…).
    int error = 0;
};

// Makes `folder` and every missing folder above it; none when it is there
// now, else why not. The cause is that of the first folder on the way
// that is missing, so a file standing where a folder goes, a folder the
// person may not write to and a link to a drive not mounted each say so.
std::optional<FolderFailure> makeFolder(const QString &folder);
