#pragma once

#include "platform/openfiles.h"

#include <QList>

#include <utility>

// Open files a test places by hand: each identity maps to where the file is
// now (an empty text: deleted); others are not open. Counts the questions.
class FakeOpenFiles final : public OpenFiles
{
public:
    std::optional<QString> currentPathOf(const FileIdentity &file) const override
    {
        ++m_questions;
        for (const auto &[known, path] : m_files) {
            if (known == file)
                return path;
        }
        return std::nullopt;
    }
    void place(const FileIdentity &file, const QString &path) { m_files.append({file, path}); }
    int questions() const { return m_questions; }

private:
    QList<std::pair<FileIdentity, QString>> m_files;
    mutable int m_questions = 0;
};
