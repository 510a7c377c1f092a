import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A capsule track filled to value (clamped to 0 ... 1).
Rectangle {
    id: root

    property real value: 0
    property color tint: DS.Palette.accent

    implicitWidth: 200
    implicitHeight: 6
    radius: height / 2
    color: DS.Palette.surfaceSecondary

    Rectangle {
        height: parent.height
        radius: height / 2
        width: parent.width * Math.max(0, Math.min(1, root.value))
        visible: width > 0
        color: root.tint
    }
}
