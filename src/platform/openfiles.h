#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include <sys/types.h>

// Which file a path names, by device and inode, so that the file can be found
// again among the process's open files after the path has moved on.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;

    // None when nothing is at `path`.
    static std::optional<FileIdentity> of(const QString &path);
};

// Where the files this process holds open are now. The history store asks
// it where its database went after the file left its path. Used on the
// store's thread; a backend keeps no state between calls.
class OpenFiles : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Where the open file `file` lives now: its path, or an empty text when
    // it has been deleted. None when no open file is that one, or it cannot
    // be told.
    virtual std::optional<QString> currentPathOf(const FileIdentity &file) const = 0;
};
