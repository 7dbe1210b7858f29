#pragma once

#include "platform/openfiles.h"

// OpenFiles from /proc/self/fd: each descriptor's link names the file it
// holds, and stat() through it reaches the file itself, deleted or not.
class ProcOpenFiles : public OpenFiles
{
    Q_OBJECT
public:
    using OpenFiles::OpenFiles;
    std::optional<QString> currentPathOf(const FileIdentity &file) const override;
};
