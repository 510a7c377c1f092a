import QtQuick
import Tolvera.Common
import Tolvera.DesignNative as DS
import "." as DS

// A question before a step that cannot be undone: resigning or leaving a running game.
DS.ModalCard {
    id: root

    property string title
    property string message
    property string confirmText
    property string cancelText: Lang.translate("Davom etish")
    signal confirmed()
    signal cancelled()
    dismissable: true
    onDismissRequested: cancelled()

    cardWidth: 380
    Column {
        width: parent.width
        spacing: 14
        Text { width: parent.width; wrapMode: Text.Wrap; text: root.title; font: DS.Font.title; color: DS.Palette.textPrimary }
        Text { width: parent.width; wrapMode: Text.Wrap; text: root.message; font: DS.Font.body; color: DS.Palette.textSecondary }
        Row {
            width: parent.width
            spacing: 10
            DS.SecondaryButton {
                objectName: root.objectName + "-cancel"
                width: (parent.width - parent.spacing) / 2
                text: root.cancelText
                onClicked: root.cancelled()
            }
            DS.DestructiveButton {
                objectName: root.objectName + "-confirm"
                width: (parent.width - parent.spacing) / 2
                text: root.confirmText
                onClicked: root.confirmed()
            }
        }
    }
}
