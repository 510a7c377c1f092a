import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The player's own user name, the search by user name and the player found, with the actions
// that fit the relation between the two.
DS.Card {
    id: root

    required property QtObject friends

    objectName: "addFriendCard"

    Column {
        width: parent.width
        spacing: 12

        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Do'st qo'shish")
            subtitle: { Lang.revision; return root.friends.ownUsernameLine }
            actionTitle: Lang.translate("O'zgartirish")
            action: () => root.friends.pickingUsername = true
        }
        Row {
            width: parent.width
            spacing: 8
            UsernameField {
                id: query
                objectName: "friendQuery"
                width: parent.width - 52
                prompt: Lang.translate("do'stingiz username'i")
                text: root.friends.query
                onTextChanged: root.friends.query = text
                onSubmitted: root.friends.search()
            }
            DS.IconButton {
                objectName: "friendSearch"
                size: 44
                prominent: true
                iconName: root.friends.isFinding ? "" : "magnifyingglass"
                enabled: root.friends.canSearch
                Accessible.name: Lang.translate("Qidirish")
                onClicked: root.friends.search()
                DS.ChessLoader {
                    anchors.centerIn: parent
                    visible: root.friends.isFinding
                    size: 16
                }
            }
        }
        FriendNote {
            objectName: "friendError"
            width: parent.width
            visible: text.length > 0
            isError: true
            text: root.friends.errorText
        }
        Column {
            objectName: "foundPlayer"
            width: parent.width
            spacing: 12
            visible: root.friends.foundRelation.length > 0

            Rectangle {
                width: parent.width
                height: foundRow.implicitHeight + 24
                radius: DS.Radius.medium
                color: DS.Palette.surfaceSecondary
                FriendRow {
                    id: foundRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    user: root.friends.found
                    showsPresence: true
                }
            }
            FriendNote {
                objectName: "foundNote"
                width: parent.width
                visible: text.length > 0
                text: { Lang.revision; return root.friends.foundNote }
            }
            DS.SecondaryButton {
                objectName: "cancelFoundRequest"
                visible: root.friends.foundRelation === "requestSent"
                width: parent.width
                text: Lang.translate("Taklifni bekor qilish")
                onClicked: root.friends.cancelRequestToFound()
            }
            Row {
                visible: root.friends.foundRelation === "requestReceived"
                width: parent.width
                spacing: 8
                DS.PrimaryButton {
                    objectName: "acceptFound"
                    width: (parent.width - 8) / 2
                    text: Lang.translate("Qabul qilish")
                    onClicked: root.friends.answerFound(true)
                }
                DS.SecondaryButton {
                    objectName: "rejectFound"
                    width: (parent.width - 8) / 2
                    text: Lang.translate("Rad etish")
                    onClicked: root.friends.answerFound(false)
                }
            }
            DS.PrimaryButton {
                objectName: "sendFoundRequest"
                visible: root.friends.foundRelation === "none"
                width: parent.width
                iconName: "person.badge.plus"
                text: Lang.translate("Do'stlik taklifini yuborish")
                onClicked: root.friends.sendRequestToFound()
            }
        }
    }
}
