#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickWindow;
class WindowFactory;

// The application's two kinds of ordinary window, created from QML on demand:
// the main window ("farlook.main", MainWindow.qml) and the settings window
// ("farlook.settings", SettingsWindow.qml). Each opening builds a new window
// and closing it destroys it, so a reopened window starts fresh and focusing
// never finds a hidden one. Windows still open when this goes are destroyed
// with it, so none outlives the services its views read. Owned by the
// application delegate; main thread.
class SceneWindows : public QObject
{
    Q_OBJECT
public:
    static inline const QString mainIdentifier = QStringLiteral("farlook.main");
    static inline const QString settingsIdentifier = QStringLiteral("farlook.settings");

    explicit SceneWindows(WindowFactory &factory, QObject *parent = nullptr);
    ~SceneWindows() override;

    // Builds, shows and focuses a new window of the scene named by
    // `identifier`. The settings scene is a single window: when one exists it
    // is focused instead. Returns the window, or nullptr for an unknown
    // identifier or a component that fails to build (logged).
    QQuickWindow *openWindow(const QString &identifier);

    // Brings an existing window of the scene forward (WindowFocus), else opens
    // one. The navigation of the popover and of the main window's gear.
    void focusOrOpen(const QString &identifier);

    // Whether a window of the scene is on screen: shown, neither minimised nor
    // hidden. What only such a window shows need not follow the clock.
    bool isShown(const QString &identifier) const;

signals:
    void windowOpened(QQuickWindow *window);
    // A window of ours was shown, minimised, restored or hidden.
    void shownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowFactory &m_factory;
    QList<QPointer<QQuickWindow>> m_opened;
};
