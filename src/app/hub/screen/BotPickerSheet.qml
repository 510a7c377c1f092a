import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The bot picker over the play hub; start and cancel both close it.
ModalCard {
    id: root

    signal started(var choice)
    signal cancelled()

    objectName: "botPickerSheet"
    cardWidth: 760
    dismissable: true
    onDismissRequested: root.cancelled()

    Column {
        width: parent.width
        spacing: 14
        Row {
            width: parent.width
            Text {
                width: parent.width - close.width
                text: Lang.translate("Botlar bilan")
                font: DS.Font.title
                color: DS.Palette.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
            DS.IconButton {
                id: close
                objectName: "closeBotPicker"
                iconName: "xmark"
                size: 36
                Accessible.name: Lang.translate("Yopish")
                onClicked: root.cancelled()
            }
        }
        Flickable {
            width: parent.width
            height: Math.min(picker.implicitHeight, root.height - 160)
            contentWidth: width
            contentHeight: picker.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            BotPickerView {
                id: picker
                width: parent.width
                onStarted: choice => root.started(choice)
            }
        }
    }
}
