import QtQuick
import Farlook.Kit

// The window backdrop: a three-stop wallpaper gradient under a translucent material and
// an optional glass layer, all filling the whole item; the result is opaque. Place it
// first in a window, with the content in front. No compositor blurs behind our windows,
// so the material is a plain tint of similar effect.
Item {
    id: root

    // Frosted: the gradient top to bottom under a light glass layer (ordinary windows).
    // Dense: a steeper diagonal under a denser glass, for a surface that fills a screen.
    // Bare: the gradient and the material only, no glass layer.
    enum Variant { Frosted, Dense, Bare }

    property int variant: Backdrop.Frosted

    // Unit points (0..1 from the left and from the top) the gradient runs between.
    readonly property point gradientStart: variant === Backdrop.Dense
                                           ? Qt.point(0.25, 0.07) : Qt.point(0.2, 0)
    readonly property point gradientEnd: variant === Backdrop.Dense
                                         ? Qt.point(0.75, 0.93) : Qt.point(0.8, 1)
    readonly property bool hasTopLayer: variant !== Backdrop.Bare
    readonly property color topLayer: variant === Backdrop.Dense ? Glass.glass2
                                                                        : Glass.glass

    // Material veil: a faint wash, whitening in light and darkening in dark.
    readonly property color veil: Theme.dark ? Qt.rgba(0, 0, 0, 0.16) : Qt.rgba(1, 1, 1, 0.18)

    // The veil and the glass layer are uniform and the gradient is opaque, so
    // laying them over the gradient equals laying them over each of its stops:
    // one fill with blended stops draws the same picture as three stacked ones,
    // at a third of the cost on a renderer that paints each pixel in software.
    function over(top: color, under: color): color {
        return Qt.rgba(top.r * top.a + under.r * (1 - top.a),
                       top.g * top.a + under.g * (1 - top.a),
                       top.b * top.a + under.b * (1 - top.a), 1)
    }
    function flattened(stop: color): color {
        const veiled = over(veil, stop)
        return hasTopLayer ? over(topLayer, veiled) : veiled
    }

    LinearGradientFill {
        anchors.fill: parent
        start: root.gradientStart
        end: root.gradientEnd
        colors: [root.flattened(Glass.wallpaper2), root.flattened(Glass.wallpaper1),
                 root.flattened(Glass.wallpaper4)]
        positions: [0, 0.55, 1]
    }
}
