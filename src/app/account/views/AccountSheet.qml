import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvera.App
import Tolvera.Design as DS

// A sheet over the whole window for the account views; it closes only through its owner.
Popup {
    id: root

    property real sheetWidth: 440
    default property alias content: card.content

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 0
    width: Math.min(sheetWidth, (parent ? parent.width : sheetWidth) - 32)
    height: Math.min(card.implicitHeight, (parent ? parent.height : card.implicitHeight) - 32)
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }
    background: null

    DS.Card {
        id: card
        // Tests find a sheet's content by this name: the popup itself is no item.
        objectName: root.objectName.length > 0 ? root.objectName + "Card" : ""
        width: root.width
        height: root.height
        padding: 22
    }
}
