/*
 * Swaps in a Qt message handler for its lifetime and restores the previous one on destruction. The
 * lines live in one static list shared by every instance and cleared on construction, so two live
 * instances would share it.
 */
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Captures the log lines written while it lives, as "category|level|text".
class MessageLog
{
public:
    MessageLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Indexed by QtMsgType: debug 0, warning 1, critical 2, fatal 3, info 4.
        static const char *levels[] = {"debug", "warning", "critical", "fatal", "info"};
        s_lines.append(
            QStringLiteral("%1|%2|%3")
                .arg(QString::fromLatin1(context.category), QLatin1String(levels[type]), text));
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
