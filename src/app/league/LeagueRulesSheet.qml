import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// "Qanday hisoblanadi?": the seven rules by which league games count.
DS.ModalCard {
    id: root

    required property LeagueScreenModel model
    signal dismissed()

    objectName: "rulesSheet"
    cardWidth: 520
    dismissable: true
    onDismissRequested: dismissed()

    Column {
        width: Math.min(root.cardWidth, root.width - 32) - 44
        spacing: 18
        Item {
            width: parent.width
            height: 36
            Text {
                anchors.left: parent.left
                anchors.right: close.left
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.translate("Qanday hisoblanadi?")
                font: DS.Font.title
                color: DS.Palette.textPrimary
                elide: Text.ElideRight
            }
            DS.IconButton {
                id: close
                objectName: "rulesClose"
                anchors.right: parent.right
                size: 36
                iconName: "xmark"
                Accessible.name: Lang.translate("Yopish")
                onClicked: root.dismissed()
            }
        }
        Repeater {
            model: root.model.rules
            Row {
                required property var modelData
                required property int index
                objectName: "rule-" + index
                width: parent.width
                spacing: 14
                DS.Icon { width: 24; size: 16; name: modelData.symbol; color: DS.Palette.accent }
                Text {
                    width: parent.width - 24 - 14
                    text: modelData.text
                    font: DS.Font.body
                    color: DS.Palette.textPrimary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
