import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A card over a dimmed window that takes every click and key while it is open. A dismissable
// card asks to close on Escape and on a click outside it; its owner decides.
Item {
    id: root

    property bool open: false
    property real cardWidth: 420
    property bool dismissable: false
    default property alias content: card.content
    signal dismissRequested()
    // Open, and moved to where it covers the window.
    property bool placedOpen: false
    // Where the page placed the card, while it sits on the window's sheet layer.
    property Item pageParent: null

    visible: placedOpen
    opacity: placedOpen ? 1 : 0
    Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }

    // A card opened from a page dims the whole window, sidebar and tab bar included: while open it
    // sits on the sheet layer of the window's shell, when there is one, and goes back on closing.
    onOpenChanged: placeCard()
    Component.onCompleted: placeCard()
    function placeCard() {
        if (open) {
            let layer = null
            for (let i = parent; i && !layer; i = i.parent)
                layer = i.sheetLayer !== undefined && i.sheetLayer !== root.parent ? i.sheetLayer : null
            if (layer && parent !== layer) {
                pageParent = parent
                parent = layer
            }
        } else if (pageParent) {
            parent = pageParent
            pageParent = null
        }
        placedOpen = open
    }

    // What lies under the card is out of the keyboard's and assistive tools' reach while it is open.
    DS.CoverGuard {
        cover: root
        active: root.placedOpen
    }
    // Open, it keeps Escape from the page under it even when it cannot be dismissed.
    Keys.onEscapePressed: event => {
        if (!root.placedOpen)
            event.accepted = false
        else if (root.dismissable)
            root.dismissRequested()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea {
            objectName: "modalOutside"
            anchors.fill: parent
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
            onClicked: if (root.dismissable && root.placedOpen) root.dismissRequested()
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
