#pragma once

// The folders Farlook keeps its files in come from environment variables
// (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR, else HOME) whose bytes Qt
// decodes as UTF-8: bytes that are not UTF-8 come back as U+FFFD and would
// name another folder, silently. Checked once at start, before any file is
// read or written.
namespace EnvironmentPaths
{

// True when every variable in use names its folder faithfully; otherwise
// logs the first that does not, at critical level, and returns false.
bool usable();

} // namespace EnvironmentPaths
