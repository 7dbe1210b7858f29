#pragma once

#include "app/tray/statusitemicon.h"

#include <QImage>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

// The app's permanent face in the tray: one QSystemTrayIcon whose picture is
// the state symbol plus the countdown (StatusItemIcon) and whose tooltip is the
// full countdown text. Owned by the AppDelegate for the whole run. The icon is
// replaced only when its pixels change, so an idle or paused timer costs the
// tray host nothing. Main thread only.
class StatusItem : public QObject
{
    Q_OBJECT

public:
    explicit StatusItem(QObject *parent = nullptr);
    ~StatusItem() override;

    // Draws `symbol` and `text`; the tray icon is replaced only when the
    // resulting pixels differ from the shown ones, the tooltip only when the
    // text differs.
    void display(StatusItemIcon::Symbol symbol, const QString &text);

    // The tray icon, for the popover's placement and the right-click set-up.
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    const QImage &shownImage() const { return m_shownImage; }
    // How often the tray icon has been replaced (for tests and diagnostics).
    int iconUpdates() const { return m_iconUpdates; }

Q_SIGNALS:
    // The person clicked the tray icon (any button: tray hosts report left and
    // right clicks alike and without coordinates).
    void activated();

private:
    QSystemTrayIcon *m_tray;
    QImage m_shownImage;
    QString m_shownTooltip;
    int m_iconUpdates = 0;
};
