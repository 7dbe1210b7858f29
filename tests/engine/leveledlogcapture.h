/*
 * Puts a process-wide message handler in place that keeps the messages of one category with their
 * levels, and puts the previous handler back on destruction. Category and lines are static, so a
 * second capture clears and takes over the first one's. Messages of any other category are
 * dropped, not passed on to the previous handler.
 */
#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>

// Collects the messages of one logging category with their levels while
// alive (main thread).
class LeveledLogCapture
{
public:
    explicit LeveledLogCapture(const char *category)
    {
        s_category = category;
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LeveledLogCapture::handle);
    }
    ~LeveledLogCapture() { qInstallMessageHandler(m_previous); }

    struct Line {
        QtMsgType type;
        QString text;
    };
    QList<Line> lines() const { return s_lines; }
    QStringList texts() const
    {
        QStringList texts;
        for (const Line &line : s_lines)
            texts.append(line.text);
        return texts;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Compares the category name by its bytes, not by pointer.
        if (context.category && QByteArray(context.category) == s_category)
            s_lines.append({type, text});
    }

    QtMessageHandler m_previous = nullptr;
    static inline QByteArray s_category;
    static inline QList<Line> s_lines;
};
