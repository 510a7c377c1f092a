import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The round "more" symbol that opens a player's moderation menu over a game, with an optional dot.
Item {
    id: root

    property real size: 36
    property bool hasBadge: false

    implicitWidth: size
    implicitHeight: size

    DS.Shadow {
        anchors.fill: disc
        cornerRadius: disc.radius
        color: Qt.rgba(0, 0, 0, 0.06)
        blur: 6
        verticalOffset: 3
    }
    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: DS.Palette.surface
        DS.Icon {
            anchors.centerIn: parent
            name: "ellipsis"
            size: 0.4 * root.size
            color: DS.Palette.textPrimary
        }
    }
    Rectangle {
        objectName: "moderationBadge"
        visible: root.hasBadge
        x: root.width - width + 2
        y: -2
        width: 10
        height: 10
        radius: 5
        color: DS.Palette.accent
        border.width: 1.5
        border.color: DS.Palette.surface
    }
}
