import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// The busy indicator: a 2 x 2 board whose highlight travels clockwise; with reduced motion it
// stays in its corner and the board breathes. It moves only while running and shown: hidden by
// `visible`, by `running: false` or by a zero opacity, it draws no frames.
Item {
    id: root

    property bool running: true
    readonly property bool animating: running && visible && opacity > 0
    property real size: 28
    property color tint: DS.Palette.accent
    property bool reduceMotion: DS.Motion.reduced

    readonly property real gap: Math.max(1.5, 0.08 * size)
    readonly property real cell: (size - gap) / 2
    readonly property real cornerRadius: 0.28 * cell
    readonly property real step: cell + gap
    readonly property var path: [[0, 0], [1, 0], [1, 1], [0, 1]]
    property int phase: 0

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Indicator
    Accessible.name: Lang.translate("Yuklanmoqda")

    Item {
        id: board
        width: root.size
        height: root.size
        opacity: 1

        Repeater {
            model: 4
            Rectangle {
                required property int index
                x: (index % 2) * root.step
                y: Math.floor(index / 2) * root.step
                width: root.cell
                height: root.cell
                radius: root.cornerRadius
                color: (Math.floor(index / 2) + index % 2) % 2 === 1 ? DS.Palette.hairline : DS.Palette.surfaceSecondary
            }
        }
        Rectangle {
            id: highlight
            objectName: "loaderHighlight"
            x: root.path[root.reduceMotion ? 0 : root.phase][0] * root.step
            y: root.path[root.reduceMotion ? 0 : root.phase][1] * root.step
            width: root.cell
            height: root.cell
            radius: root.cornerRadius
            scale: 0.86
            color: root.tint
            Behavior on x { enabled: !root.reduceMotion; SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.05 } }
            Behavior on y { enabled: !root.reduceMotion; SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.05 } }
        }

        SequentialAnimation on opacity {
            running: root.reduceMotion && root.animating
            loops: Animation.Infinite
            NumberAnimation { from: 0.55; to: 1; duration: 900; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1; to: 0.55; duration: 900; easing.type: Easing.InOutQuad }
            onRunningChanged: if (!running) board.opacity = 1
        }
    }

    Timer {
        running: !root.reduceMotion && root.animating
        interval: 340
        repeat: true
        onTriggered: root.phase = (root.phase + 1) % 4
    }
}
