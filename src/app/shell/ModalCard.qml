import QtQuick
import Tolvera.App
import Tolvera.Design as DS

// A card over a dimmed window that takes every click and key while it is open. A dismissable
// card asks to close on Escape and on a click outside it; its owner decides.
Item {
    id: root

    property bool open: false
    property real cardWidth: 420
    property bool dismissable: false
    default property alias content: card.content
    signal dismissRequested()

    visible: open
    opacity: open ? 1 : 0
    Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

    // What lies under the card is out of the keyboard's and assistive tools' reach while it is open.
    DS.CoverGuard {
        cover: root
        active: root.open
    }
    Keys.onEscapePressed: event => {
        if (root.dismissable && root.open)
            root.dismissRequested()
        else
            event.accepted = false
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea {
            objectName: "modalOutside"
            anchors.fill: parent
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
            onClicked: if (root.dismissable && root.open) root.dismissRequested()
        }
    }
    // Clicks on the card itself are not clicks outside.
    MouseArea { anchors.fill: card }
    DS.Card {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.cardWidth, root.width - 32)
        height: implicitHeight
        padding: 22
    }
}
