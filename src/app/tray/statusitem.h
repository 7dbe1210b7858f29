#pragma once

#include "app/tray/statusitemicon.h"
#include "app/tray/statusitempictures.h"

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>

class QDBusServiceWatcher;
class StatusNotifierItem;

// The app's permanent face in the tray: the StatusItemIcon badge at every
// exported size with its words for screen readers, the countdown text as the
// label beside it, and a tooltip (StatusItemToolTip). Where a
// StatusNotifierWatcher is on the session bus (every panel with
// AppIndicator/StatusNotifier support) the item is our own
// StatusNotifierItem, which can carry the label. Otherwise Qt's tray icon
// serves XEmbed-only hosts, with the tooltip alone. A watcher that appears
// later takes over from Qt's icon. Owned by the AppDelegate for the whole
// run; main thread.
//
// Which of the two is decided without waiting on the bus: the watcher's
// presence is asked asynchronously, and asked again while the bus does not
// answer. Qt's icon is made only once the answer is no (or there is no bus at
// all), since Qt asks the bus for a watcher itself, with a call that waits
// for as long as the bus does not answer. The item registers with a watcher
// only once it has a face (display()).
//
// Icons change only when the face does (once a minute while a countdown
// runs), and a face shown before is not drawn again; a tick that changes
// nothing costs no painting.
class StatusItem : public QObject
{
    Q_OBJECT

public:
    // `bus` is where a watcher is looked for: the session bus, or a
    // disconnected one where there is none (Qt's XEmbed tray then). The
    // StatusNotifierItem opens its own connection to the session bus.
    explicit StatusItem(const QDBusConnection &bus, QObject *parent = nullptr);
    ~StatusItem() override;

    // Shows the state's badge for the "MM:SS" `countdown` of a phase
    // `phaseTotal` seconds long, the countdown text itself, and `toolTip`.
    void display(StatusItemIcon::Symbol symbol, const QString &countdown, double phaseTotal,
        const QString &toolTip = QString());

    // What a host's tooltip, shown under a pointer resting on the item, would
    // lie over: the open popover, or the pre-break warning card, whose own
    // countdown it would contradict.
    enum class ToolTipCover { popover = 0x1, warningCard = 0x2 };
    // While any of them shows, the item gives the host no tooltip
    // (StatusNotifierItem::setToolTipWithheld; Qt's icon gets an empty one).
    // The texts keep following display() meanwhile.
    void setToolTipWithheld(ToolTipCover cover, bool shown);
    bool withholdsToolTip() const { return m_toolTipWithheld; }

    // Whether a tray host shows the item now.
    bool isShownByHost() const;
    bool usesStatusNotifierItem() const { return m_sni != nullptr; }

    const StatusItemIcon::Face &shownFace() const { return m_face; }
    QString shownText() const { return m_text; }
    QString shownToolTip() const { return m_toolTip; }
    // How often the icon images have changed, and how many of those changes
    // drew them afresh (for tests and diagnostics).
    int iconUpdates() const { return m_iconUpdates; }
    int iconDrawings() const { return m_pictures.drawings(); }

Q_SIGNALS:
    // The person clicked the item: Trigger (primary), Context (secondary
    // button or the host's context request) or MiddleClick; `at` is where
    // the host says the click was, in screen coordinates, or null when it
    // did not say.
    void activated(QSystemTrayIcon::ActivationReason reason, QPoint at);
    void shownByHostChanged();

private:
    void watchForWatcher();
    void askForWatcher(int timeoutMs);
    void useStatusNotifierItem();
    void useQtTray();
    void pushIcon();
    void pushText();

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watcher = nullptr;
    bool m_saidSilent = false;
    StatusNotifierItem *m_sni = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    StatusItemIcon::Face m_face;
    bool m_hasFace = false;
    QString m_text;
    QString m_toolTip;
    bool m_toolTipWithheld = false;
    int m_toolTipCovers = 0; // the ToolTipCover values now shown
    QString m_accessibleDescription;
    StatusItemPictures m_pictures;
    QList<QImage> m_images;
    int m_iconUpdates = 0;
};
