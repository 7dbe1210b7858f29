#pragma once

#include <QString>

#include <optional>

// What is at the settings file's path, judged without opening it: opening a
// FIFO blocks until a writer comes, and a save through a link to a device
// would replace the device node. Links are followed here, so a link to a
// regular file (as dotfile managers make) is read; the save sets it aside
// first (Settings::setAsideLink).
namespace SettingsFileKind
{

// Why the path cannot hold the settings ("… is a FIFO, not a regular file"),
// or nothing when it is a regular file or does not exist yet.
std::optional<QString> notRegularReason(const QString &path);

} // namespace SettingsFileKind
