/*
 * Gives QML the palette and caption font, resolving each colour against the engine's Theme every
 * time it is read. create fetches the Theme singleton that the same engine made, and the
 * constructor relays that Theme's darkChanged as appearanceChanged so bindings read again. dynamic
 * splits a 0xRRGGBB value into channels and picks the light or dark value and opacity. Whether
 * shader effects draw is settled once, at construction.
 */
#include "ui/kit/glass.h"

#include "ui/kit/theme.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickWindow>

Glass::Glass(Theme *theme, QObject *parent)
    : QObject(parent)
    , m_theme(theme)
    , m_shaderEffects(!drawsInSoftware(
          QQuickWindow::sceneGraphBackend(), QProcessEnvironment::systemEnvironment()))
{
    connect(m_theme, &Theme::darkChanged, this, &Glass::appearanceChanged);
}

Glass *Glass::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // The engine's own Theme singleton, so Glass and QML code see the same appearance.
    const int themeType = qmlTypeId("Farlook.Kit", 1, 0, "Theme");
    auto *theme = qmlEngine->singletonInstance<Theme *>(themeType);
    Q_ASSERT(theme);
    return new Glass(theme);
}

bool Glass::drawsInSoftware(const QString &requestedBackend, const QProcessEnvironment &environment)
{
    // Qt's own order: the backend set in code, then QT_QUICK_BACKEND, then
    // the older QMLSCENE_DEVICE.
    QString backend = requestedBackend;
    // The loop only fills backend while it is still empty, so an earlier source wins: code asking
    // for "opengl" with QT_QUICK_BACKEND=software gives false.
    for (const char *variable : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
        if (backend.isEmpty())
            backend = environment.value(QLatin1String(variable));
    }
    return backend == QLatin1String("software");
}

QFont Glass::eyebrow() const
{
    QFont font(monospaceFamily());
    // A design size of 9.5 becomes 7.125 pt through points().
    font.setPointSizeF(points(9.5));
    font.setWeight(QFont::Medium);
    return font;
}

QString Glass::monospaceFamily() const
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QColor Glass::dynamic(quint32 light, qreal lightAlpha, quint32 dark, qreal darkAlpha) const
{
    const bool isDark = m_theme->isDark();
    const quint32 value = isDark ? dark : light;
    // 0x123456 splits into red 0x12, green 0x34 and blue 0x56.
    QColor colour = QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    colour.setAlphaF(float(isDark ? darkAlpha : lightAlpha));
    return colour;
}
