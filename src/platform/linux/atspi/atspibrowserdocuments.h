#pragma once

#include "platform/browserdocumentsource.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>

// BrowserDocumentSource over AT-SPI 2, spoken directly on D-Bus: the session
// bus's org.a11y.Bus gives the accessibility bus; its registry lists the
// applications; the one whose connection belongs to the browser's process
// (the bus daemon vouches for the pid, so no other client can pose as the
// browser) is walked from its ACTIVE frame down through SHOWING nodes to the
// first SHOWING web document, whose address attribute is read.
//
// Each D-Bus call has a short timeout and a whole look-up a small budget; the
// requests of one tree level go out together, so a look-up costs about two
// round trips per level. Hidden tabs (documents without SHOWING) and document
// contents are never walked. Owned and called by one worker thread.
class AtspiBrowserDocuments final : public BrowserDocumentSource
{
public:
    // `sessionBusAddress` empty: the session bus of the environment.
    explicit AtspiBrowserDocuments(
        QString sessionBusAddress = {}, int callTimeoutMs = 250, int lookupBudgetMs = 1000);
    ~AtspiBrowserDocuments() override;

    std::optional<bool> accessibilityEnabled() override;
    bool setAccessibilityEnabled(bool on) override;
    bool exposesTree(const BrowserProcess &browser) override;
    std::optional<QString> frontDocumentUrl(const BrowserProcess &browser) override;

    struct ObjectRef {
        QString service;
        QString path;
        bool operator==(const ObjectRef &) const = default;
    };

private:
    QDBusConnection sessionBus();
    std::optional<QDBusConnection> accessibilityBus(const QDeadlineTimer &deadline);
    std::optional<ObjectRef> findApplication(qint64 pid, const QDeadlineTimer &deadline);
    std::optional<ObjectRef> activeFrame(
        const ObjectRef &application, const QDeadlineTimer &deadline);
    std::optional<ObjectRef> showingDocument(
        const ObjectRef &frame, const QDeadlineTimer &deadline);
    int timeoutFor(const QDeadlineTimer &deadline) const;

    QString m_sessionAddress;
    QString m_sessionName;
    QString m_a11yName;
    bool m_a11yConnected = false;
    int m_callTimeoutMs;
    int m_lookupBudgetMs;
    QHash<qint64, ObjectRef> m_applications;
};
