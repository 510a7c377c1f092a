import QtQuick
import Tolvera.App
import Tolvera.Board
import Tolvera.Design as DS

// The review's progress: an 8-point capsule whose fill is never narrower than its height, so that
// 0 % still shows where the bar starts.
Item {
    id: root

    property real value: 0
    readonly property real fraction: value > 1 ? 1 : value > 0 ? value : 0

    implicitWidth: 200
    implicitHeight: 8
    Accessible.role: Accessible.ProgressBar
    Accessible.description: Math.round(value * 100).toLocaleString(Qt.locale(), "f", 0) + "%"

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: DS.Palette.surfaceSecondary
    }
    Rectangle {
        objectName: "reviewProgressFill"
        height: parent.height
        width: Math.max(8, parent.width * root.fraction)
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.75) }
            GradientStop { position: 1; color: DS.Palette.accent }
        }
        Behavior on width {
            enabled: !BoardThemes.reducedMotion
            NumberAnimation { duration: 350; easing.type: Easing.OutCubic }
        }
    }
}
