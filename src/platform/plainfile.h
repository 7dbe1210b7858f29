#pragma once

#include <QString>

#include <optional>

// The files the app replaces whole (the journal, the settings, the login
// item) are replaced through a rename, and QSaveFile follows a link at the
// path to replace its target: a link put there would have a person's file,
// or a device, overwritten. So each save first looks at the path itself
// (lstat, never following it), and moves anything there that is not a plain
// file aside. Files set aside are never overwritten: each gets a name of
// its own.
namespace PlainFile
{

// What stands at `path` when it is not a plain file ("a link to /x", "a
// folder", "a FIFO"…); none when a plain file or nothing is there.
std::optional<QString> whatElseIsAt(const QString &path);

// A name beside `path` that nothing holds yet: "<path><suffix>", else
// "<path><suffix>-2", "-3"…
QString freeNameBeside(const QString &path, const QString &suffix);

// Moves what stands at `path` to a free name ending in `suffix`, never over
// anything; the name it went to, or none when it could not be moved.
std::optional<QString> setAside(const QString &path, const QString &suffix);

} // namespace PlainFile
