#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QProcessEnvironment>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class Theme;

// The palette every window draws with: nineteen colours, each with a light and a dark
// value and opacity, and the caption font. A colour holds no appearance of its own: it
// is resolved from the Theme whenever it is read, and appearanceChanged tells bindings
// to read again, so open windows follow a change at once. One per QML engine, made by
// the engine; it reads the engine's Theme singleton.
class Glass : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(QColor slate READ slate NOTIFY appearanceChanged)
    Q_PROPERTY(QColor faint READ faint NOTIFY appearanceChanged)
    Q_PROPERTY(QColor amber READ amber NOTIFY appearanceChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY appearanceChanged)
    Q_PROPERTY(QColor glass READ glass NOTIFY appearanceChanged)
    Q_PROPERTY(QColor glass2 READ glass2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY appearanceChanged)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY appearanceChanged)
    Q_PROPERTY(QColor rule READ rule NOTIFY appearanceChanged)
    Q_PROPERTY(QColor sunk READ sunk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentFill READ accentFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hudFill READ hudFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hudBorder READ hudBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor wallpaper1 READ wallpaper1 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor wallpaper2 READ wallpaper2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor wallpaper4 READ wallpaper4 NOTIFY appearanceChanged)
    Q_PROPERTY(QFont eyebrow READ eyebrow CONSTANT)
    Q_PROPERTY(QString monospaceFamily READ monospaceFamily CONSTANT)
    Q_PROPERTY(bool shaderEffects READ shaderEffects CONSTANT)
public:
    explicit Glass(Theme *theme, QObject *parent = nullptr);

    static Glass *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QColor accent() const { return dynamic(0x0B6E61, 1, 0x43D3BC, 1); }
    QColor ink() const { return dynamic(0x0C1A20, 1, 0xE9F2F3, 1); }
    QColor slate() const { return dynamic(0x4A616B, 1, 0x9DB2B9, 1); }
    QColor faint() const { return dynamic(0x556971, 1, 0x889CA4, 1); }
    QColor amber() const { return dynamic(0x8A5614, 1, 0xE0A45C, 1); }
    QColor danger() const { return dynamic(0xA13B31, 1, 0xEB8B80, 1); }
    QColor glass() const { return dynamic(0xFFFFFF, 0.62, 0x121E24, 0.60); }
    QColor glass2() const { return dynamic(0xFFFFFF, 0.42, 0x121E24, 0.40); }
    QColor hairline() const { return dynamic(0xFFFFFF, 0.70, 0xFFFFFF, 0.14); }
    QColor highlight() const { return dynamic(0xFFFFFF, 0.90, 0xFFFFFF, 0.18); }
    QColor rule() const { return dynamic(0x0E1A20, 0.10, 0xFFFFFF, 0.10); }
    QColor sunk() const { return dynamic(0x0E1A20, 0.05, 0xFFFFFF, 0.06); }
    QColor accentFill() const { return dynamic(0x0B7F70, 1, 0x43D3BC, 1); }
    QColor onAccent() const { return dynamic(0xFFFFFF, 1, 0x04231F, 1); }
    QColor hudFill() const { return dynamic(0xF7FAFA, 0.96, 0x101C22, 0.96); }
    QColor hudBorder() const { return dynamic(0x0E1A20, 0.16, 0xFFFFFF, 0.20); }
    QColor wallpaper1() const { return dynamic(0xBFE3DC, 1, 0x12433E, 1); }
    QColor wallpaper2() const { return dynamic(0xDCEAF2, 1, 0x132B38, 1); }
    QColor wallpaper4() const { return dynamic(0xA9CFD6, 1, 0x0B2A31, 1); }

    // System font, 9.5 pt, medium weight, monospaced design.
    QFont eyebrow() const;
    // The family standing in for the system font's monospaced design.
    QString monospaceFamily() const;

    // Whether shader effects (masks, shadows) draw: Qt's software scene graph
    // has none, so the controls that use them draw a plainer form there.
    bool shaderEffects() const { return m_shaderEffects; }
    // Whether Qt Quick draws in software, from the backend asked for in code
    // (QQuickWindow::sceneGraphBackend()) or else in the environment.
    static bool drawsInSoftware(
        const QString &requestedBackend, const QProcessEnvironment &environment);

    // Design sizes are logical pixels; Qt point sizes are relative to its 96 dpi logical
    // baseline, so a design size of s is a Qt point size of s * 0.75.
    Q_INVOKABLE qreal points(qreal size) const { return size * 0.75; }

signals:
    void appearanceChanged();

private:
    // One palette colour from 0xRRGGBB values and opacities (0..1) per appearance.
    QColor dynamic(quint32 light, qreal lightAlpha, quint32 dark, qreal darkAlpha) const;

    Theme *m_theme;
    bool m_shaderEffects = true;
};
