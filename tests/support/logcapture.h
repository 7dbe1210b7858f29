#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while alive; messages no
// capture wants go on to the handler that was installed before. Several
// captures (of different categories) may be alive at once. Main thread.
class LogCapture
{
public:
    explicit LogCapture(const char *category)
        : m_category(category)
    {
        if (s_active.isEmpty())
            s_previous = qInstallMessageHandler(&LogCapture::handle);
        s_active.append(this);
    }
    ~LogCapture()
    {
        s_active.removeOne(this);
        if (s_active.isEmpty())
            qInstallMessageHandler(s_previous);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        bool taken = false;
        for (LogCapture *capture : std::as_const(s_active)) {
            if (context.category && capture->m_category == context.category) {
                capture->m_lines.append(message);
                taken = true;
            }
        }
        if (!taken && s_previous)
            s_previous(type, context, message);
    }

    QByteArray m_category;
    QStringList m_lines;
    static inline QList<LogCapture *> s_active;
    static inline QtMessageHandler s_previous = nullptr;
};
