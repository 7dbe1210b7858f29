import QtQuick
import Farlook.Kit
import QtQuick.Shapes

// The window backdrop: a three-stop wallpaper gradient, a translucent material and an
// optional glass layer, each filling the whole item. Place it first in a window, with
// the content in front. No compositor blurs behind our windows, so the material is a
// plain tint of similar effect.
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

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: root.width * root.gradientStart.x
                y1: root.height * root.gradientStart.y
                x2: root.width * root.gradientEnd.x
                y2: root.height * root.gradientEnd.y
                GradientStop { position: 0; color: Glass.wallpaper2 }
                GradientStop { position: 0.55; color: Glass.wallpaper1 }
                GradientStop { position: 1; color: Glass.wallpaper4 }
            }
            startX: 0; startY: 0
            PathLine { x: root.width; y: 0 }
            PathLine { x: root.width; y: root.height }
            PathLine { x: 0; y: root.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // Ultra-thin material: a faint veil, whitening in light and darkening in dark.
    Rectangle {
        anchors.fill: parent
        color: Theme.dark ? Qt.rgba(0, 0, 0, 0.16) : Qt.rgba(1, 1, 1, 0.18)
    }

    Rectangle {
        anchors.fill: parent
        visible: root.hasTopLayer
        color: root.topLayer
    }
}
