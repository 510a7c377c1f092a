import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A window-level alert: title, optional message and its buttons {text, role, action}. Escape
// chooses the cancel button.
DS.ModalCard {
    id: root

    property string title
    property string message
    property var buttons: []
    signal dismissed()

    cardWidth: 380
    Keys.onEscapePressed: {
        for (const button of buttons)
            if (button.role === "cancel") { button.action(); return }
        dismissed()
    }

    Column {
        width: parent ? parent.width : 0
        spacing: 12

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: DS.Font.headline
            color: DS.Palette.textPrimary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            visible: root.message.length > 0
            text: root.message
            textFormat: Text.PlainText
            font: DS.Font.body
            color: DS.Palette.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 4 }
        Repeater {
            model: root.buttons
            delegate: Loader {
                required property var modelData
                width: parent.width
                sourceComponent: modelData.role === "default" ? primary
                               : modelData.role === "destructive" ? destructive : secondary
                Component { id: primary; DS.PrimaryButton { text: modelData.text; onClicked: modelData.action() } }
                Component { id: destructive; DS.DestructiveButton { text: modelData.text; onClicked: modelData.action() } }
                Component { id: secondary; DS.SecondaryButton { text: modelData.text; onClicked: modelData.action() } }
            }
        }
    }
}
