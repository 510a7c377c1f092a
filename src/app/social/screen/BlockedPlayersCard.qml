import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The players the account blocked, each with its unblock button; the list changes with the
// server's next blocked list.
DS.Card {
    id: root

    required property QtObject client

    objectName: "blockedPlayersCard"
    BlockedPlayersController {
        id: blocked
        client: root.client
    }

    Column {
        width: parent.width
        spacing: 12
        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Bloklangan o'yinchilar")
            subtitle: { Lang.revision; return blocked.subtitle }
        }
        Repeater {
            model: blocked.rows
            delegate: Item {
                id: row
                required property var modelData
                width: parent.width
                height: Math.max(44, names.implicitHeight)

                DS.Icon {
                    id: hand
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    name: "hand.raised.fill"
                    size: 16
                    color: DS.Palette.textSecondary
                }
                Column {
                    id: names
                    anchors.left: parent.left
                    anchors.leftMargin: 40
                    anchors.right: unblock.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: row.modelData.displayName
                        textFormat: Text.PlainText
                        font: DS.Font.bodyEmphasis
                        color: DS.Palette.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: row.modelData.atName
                        textFormat: Text.PlainText
                        font: DS.Font.caption
                        color: DS.Palette.textSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                DS.SecondaryButton {
                    id: unblock
                    objectName: "unblock-" + row.modelData.id
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: unblockLabel.implicitWidth + 28
                    text: Lang.translate("Blokdan chiqarish")
                    onClicked: blocked.unblock(row.modelData.id)
                    TextMetrics { id: unblockLabel; font: DS.Font.make(true, 600, 15); text: unblock.text }
                }
            }
        }
    }
}
