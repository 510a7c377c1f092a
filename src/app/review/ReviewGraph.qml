import QtQuick
import QtQuick.Shapes
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// White's winning chances over the game as one filled outline over a dark ground, a dashed line at
// even chances, dots on the key moves and a marker at the shown move; a tap shows the move under it.
Item {
    id: root

    required property GameReviewController controller
    readonly property int points: controller.graphValues.length
    readonly property real step: width / (Math.max(points, 2) - 1)

    objectName: "reviewGraph"
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: Lang.translate("Baholash grafigi")

    Rectangle {
        anchors.fill: parent
        color: "#2A2E37"
    }
    Shape {
        id: area
        objectName: "reviewGraphArea"
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillColor: "#F4F2EC"
            // White's area: bottom left, every value, bottom right.
            PathPolyline {
                path: {
                    const values = root.controller.graphValues
                    const points = [Qt.point(0, area.height)]
                    for (let i = 0; i < values.length; ++i)
                        points.push(Qt.point(i * root.step, (1 - values[i] / 100) * area.height))
                    points.push(Qt.point(area.width, area.height))
                    return points
                }
            }
        }
        ShapePath {
            strokeColor: Qt.rgba(0.56, 0.56, 0.58, 0.5)
            strokeWidth: 1
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 3]
            fillColor: "transparent"
            startX: 0
            startY: area.height / 2
            PathLine { x: area.width; y: area.height / 2 }
        }
    }
    Rectangle {
        objectName: "reviewGraphCursor"
        width: 2
        height: parent.height
        x: root.step * (root.controller.ply + 1) - 1
        color: DS.Palette.accent
    }
    Repeater {
        model: root.controller.graphDots
        Rectangle {
            required property var modelData
            width: 11
            height: 11
            radius: 5.5
            color: modelData.color
            x: modelData.index * root.step - width / 2
            y: (1 - root.controller.graphValues[modelData.index] / 100) * root.height - height / 2
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => root.controller.selectGraphAt(mouse.x, width)
        onPositionChanged: (mouse) => { if (pressed) root.controller.selectGraphAt(mouse.x, width) }
    }
}
