import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// A side's clock: neutral while it stands, accent while it runs, red under twenty seconds.
Rectangle {
    id: root

    property string text
    property real seconds: 0
    property bool active: false
    readonly property bool low: active && seconds < 20

    implicitWidth: Math.max(110, label.implicitWidth + 28)
    implicitHeight: label.implicitHeight + 12
    radius: 12
    color: !active ? DS.Palette.surface : low ? DS.Palette.danger : DS.Palette.accent
    border.width: 1
    border.color: DS.Palette.hairline
    Behavior on color { enabled: !DS.Motion.reduced; ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Text {
        id: label
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: DS.Font.figure
        color: !root.active ? DS.Palette.textPrimary : root.low ? "white" : DS.Palette.forest
    }
}
