import QtQuick
import Tolvera.Board

// The coach's round portrait with its shadow and, from 40 points up, the green status dot.
Item {
    id: root

    property real size: 40

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    SoftShadowItem {
        x: -6
        y: -6 + 3
        width: root.size + 12
        height: root.size + 12
        strength: 0.35
    }

    CoachPortraitItem {
        id: portrait
        anchors.fill: parent
    }

    Rectangle {
        visible: portrait.showsStatusDot
        width: portrait.statusDotDiameter
        height: width
        radius: width / 2
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 1
        anchors.bottomMargin: 1
        color: Qt.rgba(0.24, 0.86, 0.66, 1)
        border.color: Qt.rgba(0.09, 0.11, 0.14, 1)
        border.width: portrait.statusDotBorder
    }
}
