import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Tolvera.App
import Tolvera.Design as DS

// A sheet over the whole window for the account views. It shows while `shown` holds; Escape and
// a click outside only ask its owner to close it (dismissRequested), so the owner's state decides.
Popup {
    id: root

    property bool shown: false
    property real sheetWidth: 440
    default property alias content: card.content
    signal dismissRequested()

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Escape reaches a popup only while it has the focus.
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: Math.min(sheetWidth, (parent ? parent.width : sheetWidth) - 32)
    height: Math.min(card.implicitHeight, (parent ? parent.height : card.implicitHeight) - 32)
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }
    background: null

    // The popup's modality stops clicks; this also keeps Tab on the card and takes what lies under
    // it out of what assistive tools read.
    DS.CoverGuard {
        cover: card
        active: root.visible
        disables: false
    }

    // The popup takes the keyboard before the cover sees where it was: that is kept here and the
    // keyboard goes back there once the sheet has gone.
    property Item returnTo: null
    property bool keyboardLed: false
    onAboutToShow: {
        // Opened again at once after a dismissal its owner refused: still the first place.
        if (returnTo)
            return
        returnTo = parent ? parent.Window.activeFocusItem : null
        keyboardLed = returnTo !== null && returnTo.visualFocus === true
    }
    function giveBackKeyboard() {
        if (visible)
            return
        if (returnTo && returnTo.visible && returnTo.enabled)
            returnTo.forceActiveFocus(keyboardLed ? Qt.TabFocusReason : Qt.OtherFocusReason)
        returnTo = null
    }

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    // Closed by Escape or a click outside while the owner still shows it: the owner's answer
    // opens it again if it keeps it.
    onClosed: {
        if (shown) {
            root.dismissRequested()
            if (shown)
                open()
        }
        Qt.callLater(giveBackKeyboard)
    }

    DS.Card {
        id: card
        // Tests find a sheet's content by this name: the popup itself is no item.
        objectName: root.objectName.length > 0 ? root.objectName + "Card" : ""
        width: root.width
        height: root.height
        padding: 22
    }
}
