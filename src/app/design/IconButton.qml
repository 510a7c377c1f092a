import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A circular button around a symbol; glass is a translucent circle, prominent an accent one.
DS.PressableButton {
    id: root

    property string iconName
    property real size: 44
    property bool prominent: false
    property bool glass: false

    implicitWidth: size
    implicitHeight: size

    contentItem: Item {
        DS.Icon {
            anchors.centerIn: parent
            name: root.iconName
            size: root.size * 0.4
            color: !root.glass && root.prominent ? DS.Palette.forest : DS.Palette.textPrimary
        }
    }

    background: Item {
      DS.Shadow {
        anchors.fill: disc
        cornerRadius: disc.radius
        color: Qt.rgba(0, 0, 0, root.glass ? 0.12 : (root.pressed ? 0.02 : 0.06))
        blur: root.glass ? 16 : 6
        verticalOffset: root.glass ? 6 : 3
      }
      Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: root.glass ? Qt.rgba(DS.Palette.surface.r, DS.Palette.surface.g, DS.Palette.surface.b, 0.72)
                          : root.prominent ? DS.Palette.accent
                                           : (root.pressed ? DS.Palette.surfaceTertiary : DS.Palette.surface)
        border.width: root.glass ? 0.8 : 1
        border.color: root.glass ? Qt.rgba(1, 1, 1, 0.18) : DS.Palette.hairline
      }
    }
}
