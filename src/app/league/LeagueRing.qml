import QtQuick
import QtQuick.Shapes
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The current tier's progress as segments from the top, clockwise; the one missing segment pulses.
Item {
    id: root

    required property LeagueScreenModel model
    property int tier: 0
    property int progress: 0
    property int total: 10
    property real lineWidth: 11
    property real breathe: 0
    readonly property color tint: DS.LeagueStyle.color(tier)
    readonly property real side: Math.min(width, height)
    readonly property real radius: (side - lineWidth) / 2

    Accessible.role: Accessible.ProgressBar
    Accessible.name: Lang.translate("{0} dan {1}", [progress, total])

    // Decided once, when the ring comes on screen.
    Component.onCompleted: pulse.running = root.total > 0 && root.total === root.progress + 1 && !DS.Motion.reduced

    SequentialAnimation {
        id: pulse
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "breathe"; from: 0; to: 1; duration: 1100; easing.type: Easing.InOutQuad }
        NumberAnimation { target: root; property: "breathe"; from: 1; to: 0; duration: 1100; easing.type: Easing.InOutQuad }
    }

    Repeater {
        model: root.model.ringSegments(root.progress, root.total)
        Item {
            id: segment
            required property var modelData
            required property int index
            objectName: "ringSegment-" + index
            readonly property bool filled: modelData.filled
            property color stroke: filled ? root.tint : DS.Palette.surfaceSecondary
            Behavior on stroke {
                enabled: !DS.Motion.reduced
                SequentialAnimation {
                    PauseAnimation { duration: 30 * segment.index }
                    ColorAnimation { duration: 450; easing.type: Easing.OutBack }
                }
            }
            anchors.fill: parent
            opacity: modelData.isNext ? 0.45 + 0.55 * root.breathe : 1

            Repeater {
                // The arc, and for the next segment its glow in the tier's colour.
                model: segment.modelData.isNext ? 2 : 1
                Shape {
                    required property int index
                    anchors.fill: parent
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeWidth: root.lineWidth
                        strokeColor: index === 0 ? segment.stroke
                                                 : Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15 + 0.4 * root.breathe)
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        PathAngleArc {
                            centerX: root.width / 2
                            centerY: root.height / 2
                            radiusX: root.radius
                            radiusY: root.radius
                            startAngle: -90 + 360 * segment.modelData.start
                            sweepAngle: 360 * (segment.modelData.end - segment.modelData.start)
                        }
                    }
                }
            }
        }
    }
}
