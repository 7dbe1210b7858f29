#pragma once

// The folders Farlook keeps its files in come from environment variables
// (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR, else HOME) whose bytes Qt
// decodes as UTF-8: bytes that are not UTF-8 come back as U+FFFD and would
// name another folder, silently. Checked once at start, before any file is
// read or written.
namespace EnvironmentPaths
{

// With HOME unset or empty, Qt would keep every folder under "/": takes the
// home folder the password database gives for the account, as GLib does,
// says so in a line, and sets HOME to it for Qt and every library. Called
// first in main(), before QCoreApplication and before any thread runs, the
// one moment the environment may change. False, with a critical line, when
// the account has no home folder that exists (none, "/", or a folder that is
// not there): nothing is created at the file-system root.
bool settleHome();

// True when every variable in use names its folder faithfully; otherwise
// logs the first that does not, at critical level, and returns false.
bool usable();

} // namespace EnvironmentPaths
