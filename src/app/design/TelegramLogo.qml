import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// The Telegram mark: the plane on its blue disc.
Item {
    id: root

    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        width: Math.min(root.width, root.height)
        height: width
        anchors.centerIn: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0; color: "#2AABEE" }
            GradientStop { position: 1; color: "#229ED9" }
        }
    }
    DS.TelegramPlane {
        anchors.fill: parent
        size: root.size
    }
}
