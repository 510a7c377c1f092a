import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The administrator's list of every player's conversation, in the server's order. A click opens
// one; a right click offers its deletion, which the page confirms.
ListView {
    id: root

    required property QtObject feedback

    objectName: "feedbackInbox"
    clip: true
    spacing: 8
    topMargin: 16
    bottomMargin: 16
    leftMargin: 16
    rightMargin: 16
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: DS.ScrollBar {}
    model: { Lang.revision; return root.feedback.inboxRows }

    Text {
        objectName: "inboxEmpty"
        visible: root.count === 0
        x: 16
        y: 40
        width: root.width - 32
        horizontalAlignment: Text.AlignHCenter
        text: Lang.translate("Hozircha xabar yo'q.")
        font: DS.Font.body
        color: DS.Palette.textSecondary
    }

    delegate: DS.PressScaleButton {
        id: row
        required property var modelData
        objectName: "inbox-" + modelData.userID
        width: root.width - 32
        height: content.implicitHeight + 24
        onClicked: root.feedback.openConversation(modelData.userID)

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: rowMenu.popup()
        }
        Menu {
            id: rowMenu
            padding: 6
            background: Rectangle {
                implicitWidth: 220
                radius: DS.Radius.medium
                color: DS.Palette.surface
                border.width: 1
                border.color: DS.Palette.hairline
            }
            MenuItem {
                id: deleteItem
                objectName: "inboxDelete"
                text: Lang.translate("Chatni o'chirish")
                contentItem: Row {
                    spacing: 10
                    DS.Icon { name: "trash"; size: 16; color: DS.Palette.danger; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: deleteItem.text; font: DS.Font.body; color: DS.Palette.danger; anchors.verticalCenter: parent.verticalCenter }
                }
                background: Rectangle { radius: 8; color: deleteItem.highlighted ? DS.Palette.surfaceSecondary : "transparent" }
                onTriggered: root.feedback.askDelete(row.modelData.userID)
            }
        }

        background: Rectangle {
            radius: DS.Radius.medium
            color: DS.Palette.surface
            border.width: 1
            border.color: DS.Palette.hairline
        }
        contentItem: Item {
            Row {
                id: content
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
                Rectangle {
                    width: 44
                    height: 44
                    radius: 22
                    anchors.verticalCenter: parent.verticalCenter
                    color: row.modelData.isGuest ? DS.Palette.neutral : DS.Palette.accent
                    Text {
                        anchors.centerIn: parent
                        text: row.modelData.initial
                        textFormat: Text.PlainText
                        font: DS.Font.make(true, 700, 17)
                        color: "white"
                    }
                }
                Column {
                    width: content.width - 56
                    spacing: 3
                    Item {
                        width: parent.width
                        height: nameText.implicitHeight
                        Row {
                            width: parent.width - time.implicitWidth - 4
                            spacing: 6
                            Text {
                                id: nameText
                                width: Math.min(implicitWidth, parent.width - sender.implicitWidth - 6)
                                text: row.modelData.displayName
                                textFormat: Text.PlainText
                                font: DS.Font.bodyEmphasis
                                color: DS.Palette.textPrimary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                id: sender
                                anchors.baseline: nameText.baseline
                                text: row.modelData.senderLine
                                textFormat: Text.PlainText
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                                maximumLineCount: 1
                            }
                        }
                        Text {
                            id: time
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.timeLabel
                            textFormat: Text.PlainText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                    Item {
                        width: parent.width
                        height: Math.max(preview.implicitHeight, badge.visible ? badge.height : 0)
                        Text {
                            id: preview
                            anchors.left: parent.left
                            anchors.right: badge.visible ? badge.left : parent.right
                            anchors.rightMargin: 4
                            text: row.modelData.preview
                            textFormat: Text.PlainText
                            font: DS.Font.body
                            color: row.modelData.unread >= 1 ? DS.Palette.textPrimary : DS.Palette.textSecondary
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                        }
                        Rectangle {
                            id: badge
                            objectName: "unreadBadge"
                            visible: row.modelData.unread >= 1
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            height: 22
                            width: Math.max(22, count.implicitWidth + 14)
                            radius: 11
                            color: DS.Palette.danger
                            Text {
                                id: count
                                anchors.centerIn: parent
                                text: row.modelData.unread
                                font: DS.Font.make(false, 700, 12)
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
}
