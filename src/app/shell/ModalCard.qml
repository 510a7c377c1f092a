import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// A card over a dimmed window that takes every click and key while it is open.
Item {
    id: root

    property bool open: false
    property real cardWidth: 420
    default property alias content: card.content

    visible: open
    opacity: open ? 1 : 0
    Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; hoverEnabled: true; onWheel: wheel => wheel.accepted = true }
    }
    DS.Card {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.cardWidth, root.width - 32)
        height: implicitHeight
        padding: 22
    }
}
