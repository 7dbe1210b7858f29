import QtQuick

// Swells `target` from scale 1 to `peak` and back, easing in and out over `period`
// ms each way, for as long as it runs. It steps rather than animates: a running
// animation makes the window draw at the display's rate, while a slow swell moves
// the target's edge only a few device pixels a second. Each step moves the edge by
// about `stepPixels` device pixels at the swell's fastest.
Timer {
    id: root

    required property Item target
    property real peak: 1.06
    property int period: 5000
    property real stepPixels: 1

    // The edge's fastest speed, device pixels a second: ease-in-out peaks at twice
    // the mean speed, mid-way.
    readonly property real edgeSpeed: 2 * (peak - 1) * Math.max(target.width, target.height) / 2
                                      * target.Screen.devicePixelRatio / (period / 1000)
    property double startedAt: 0

    interval: Math.max(16, Math.round(1000 * stepPixels / Math.max(edgeSpeed, 0.001)))
    repeat: true
    onRunningChanged: {
        if (running)
            startedAt = Date.now()
        else
            target.scale = 1
    }
    onTriggered: target.scale = scaleAt(Date.now() - startedAt)

    // Out over the first period, back over the second.
    function scaleAt(ms: double): real {
        const phase = (ms % (2 * period)) / period
        const x = phase < 1 ? phase : 2 - phase
        const eased = x < 0.5 ? 2 * x * x : 1 - Math.pow(-2 * x + 2, 2) / 2
        return 1 + (peak - 1) * eased
    }
}
