import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The look of a player row's action: a bold symbol on a faint disc of its tint, in a 44-point square.
Item {
    id: root

    property string iconName
    property color tint: DS.Palette.accent

    implicitWidth: 44
    implicitHeight: 44

    Rectangle {
        anchors.centerIn: parent
        width: 38
        height: 38
        radius: 19
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.13)
        DS.Icon {
            anchors.centerIn: parent
            name: root.iconName
            size: 14
            color: root.tint
        }
    }
}
