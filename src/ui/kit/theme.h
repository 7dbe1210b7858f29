#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <type_traits>

class QJSEngine;
class QQmlEngine;

// Decides whether the windows draw light or dark from two inputs the
// composition root pushes in: the application's appearance ("system", "light"
// or "dark") and, for "system", the desktop's stated preference, falling back
// to the lightness of the application palette's window colour when the desktop
// states none. The Glass palette follows `dark`, so every open window follows
// a change at once.
// One per process on the GUI thread: the composition root makes it and hands it
// to QML with install(); a QML engine without an installed Theme gets its own,
// which stays on "system" with no desktop preference. There is deliberately no
// default constructor: Qt's singleton registration prefers one over create(),
// and QML would then read a Theme of its own that the app never sets.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
public:
    explicit Theme(QObject *parent);

    static Theme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // The instance every QML engine created afterwards receives; not owned.
    static void install(Theme *theme);

    QString appearance() const { return m_appearance; }
    // Text naming no case applies "system", as a stored setting's reader does.
    void setAppearance(const QString &appearance);

    // The desktop's preference: true dark, false light, nullopt none stated.
    void setSystemPrefersDark(std::optional<bool> prefersDark);

    bool isDark() const { return m_dark; }

signals:
    void appearanceChanged();
    void darkChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    bool systemIsDark() const;

    QString m_appearance = QStringLiteral("system");
    std::optional<bool> m_systemPrefersDark;
    bool m_dark = false;
};

static_assert(!std::is_default_constructible_v<Theme>,
    "QML must reach the installed Theme through Theme::create()");
