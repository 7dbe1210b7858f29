#pragma once

#include "config/settings.h"

#include <QTemporaryDir>

// Points Settings at a fresh settings.json in a temporary folder for the life
// of the object, so tests running in parallel never share a file. Link
// farlook_config to use it.
class TempSettings
{
public:
    TempSettings() { Settings::useFile(path()); }
    ~TempSettings() { Settings::useFile(m_dir.path() + QStringLiteral("/closed.json")); }
    TempSettings(const TempSettings &) = delete;
    TempSettings &operator=(const TempSettings &) = delete;

    QString path() const { return m_dir.path() + QStringLiteral("/settings.json"); }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
