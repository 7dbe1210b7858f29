#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

// Which file a path names, by device and inode, so that the file can be found
// again among the process's open files after the path has moved on.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    // None when nothing is at `path`.
    static std::optional<FileIdentity> of(const QString &path);
};

// Where a file this process holds open lives now: its path, or an empty text
// when it has been deleted. None when no open file is that one, or /proc
// cannot tell.
std::optional<QString> currentPathOfOpenFile(const FileIdentity &file);
