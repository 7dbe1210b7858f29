#include "ui/kit/glass.h"

#include "ui/kit/theme.h"

#include <QFontDatabase>
#include <QQmlEngine>

Glass::Glass(Theme *theme, QObject *parent)
    : QObject(parent)
    , m_theme(theme)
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

QFont Glass::eyebrow() const
{
    QFont font(monospaceFamily());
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
    QColor colour = QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    colour.setAlphaF(float(isDark ? darkAlpha : lightAlpha));
    return colour;
}
