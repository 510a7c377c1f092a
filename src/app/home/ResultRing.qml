import QtQuick
import QtQuick.Shapes
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Wins, draws and losses as arcs from the top, clockwise, around the score.
Item {
    id: root

    property int wins: 0
    property int draws: 0
    property int losses: 0
    property string scoreText: "—"
    readonly property real total: Math.max(wins + draws + losses, 1)
    readonly property var segments: [
        { start: 0, share: wins / total, color: DS.Palette.success },
        { start: wins / total, share: draws / total, color: DS.Palette.neutral },
        { start: (wins + draws) / total, share: losses / total, color: DS.Palette.danger }
    ]
    readonly property real radius: (Math.min(width, height) - 12 - 12) / 2

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: 12
            strokeColor: DS.Palette.surfaceSecondary
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.radius
                radiusY: root.radius
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
    Repeater {
        model: root.segments
        Shape {
            required property var modelData
            anchors.fill: parent
            visible: modelData.share > 0
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                strokeWidth: 12
                strokeColor: modelData.color
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc {
                    centerX: root.width / 2
                    centerY: root.height / 2
                    radiusX: root.radius
                    radiusY: root.radius
                    startAngle: -90 + 360 * modelData.start
                    sweepAngle: 360 * modelData.share
                }
            }
        }
    }
    Column {
        anchors.centerIn: parent
        Text {
            objectName: "scoreText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.scoreText
            textFormat: Text.PlainText
            font: DS.Font.make(true, 700, 22)
            color: DS.Palette.textPrimary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Lang.translate("natija")
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
    }
}
