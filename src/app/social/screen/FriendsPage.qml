import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The friends section: a gate that says what to do first, or the add-friend card, the requests,
// the friends with presence and the blocked players. Every button is one client call; the lists
// change with the server's next snapshot.
Item {
    id: root

    required property QtObject client
    property bool compact: false
    readonly property alias controller: friendsModel
    signal close()
    signal invite()
    signal signIn()

    objectName: "friendsPage"

    // Gates: 0 connecting, 1 connection failed or retried, 2 sign in, 3 guest, 4 choose a user name, 5 content.
    FriendsPageController {
        id: friendsModel
        client: root.client
        onPlayWithFriendRequested: root.invite()
        onSignInRequested: root.signIn()
    }
    Component.onCompleted: friendsModel.refresh()

    component GateCard: DS.Card {
        id: gate
        property string iconName
        property string text
        property string buttonTitle
        signal action()
        width: parent.width
        Column {
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            spacing: 12
            DS.Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: gate.iconName
                size: 28
                color: DS.Palette.textSecondary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: gate.text
                font: DS.Font.body
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
            DS.PrimaryButton {
                objectName: gate.objectName + "Button"
                visible: gate.buttonTitle.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 260)
                text: gate.buttonTitle
                onClicked: gate.action()
            }
        }
    }
    component ListCard: DS.Card {
        default property alias rows: list.data
        property alias title: header.title
        property alias subtitle: header.subtitle
        width: parent.width
        Column {
            id: list
            width: parent.width
            spacing: 12
            DS.CardHeader { id: header; width: parent.width }
        }
    }

    DS.MenuPage {
        id: frame
        anchors.fill: parent
        compact: root.compact
        title: Lang.translate("Do'stlar")
        subtitle: Lang.translate("Do'stlaringizni username orqali toping")
        onClose: root.close()

        DS.Card {
            objectName: "friendsConnecting"
            visible: friendsModel.gate === 0
            width: parent.width
            Row {
                spacing: 10
                DS.ChessLoader { size: 18; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.translate("Serverga ulanmoqda…")
                    font: DS.Font.body
                    color: DS.Palette.textSecondary
                }
            }
        }
        // No account yet, a stored sign-in the server does not take up: its reason and a retry, also
        // while the client keeps trying.
        DS.ConnectionNote {
            objectName: "friendsConnection"
            visible: friendsModel.gate === 1
            width: parent.width
            notice: friendsModel.connectionNotice
            onRetry: friendsModel.retry()
        }
        GateCard {
            objectName: "signInGate"
            visible: friendsModel.gate === 2
            iconName: "person.2.fill"
            text: Lang.translate("Do'st qo'shish va taklif yuborish uchun hisobga kiring yoki ro'yxatdan o'ting.")
            buttonTitle: Lang.translate("Hisobga kirish")
            onAction: friendsModel.signIn()
        }
        GateCard {
            objectName: "guestGate"
            visible: friendsModel.gate === 3
            iconName: "person.crop.circle.badge.questionmark"
            text: Lang.translate("Mehmon hisobda do'stlar yo'q. Do'st qo'shish uchun Google, Telegram yoki email bilan ro'yxatdan o'ting.")
        }
        GateCard {
            objectName: "usernameGate"
            visible: friendsModel.gate === 4
            iconName: "at"
            text: Lang.translate("Do'stlaringiz sizni topishi uchun avval username tanlang.")
            buttonTitle: Lang.translate("Username tanlash")
            onAction: friendsModel.pickingUsername = true
        }

        DS.ConnectionNote {
            objectName: "friendsConnectionState"
            visible: friendsModel.gate === 5 && friendsModel.connectionNotice.retry === true
            width: parent.width
            notice: friendsModel.connectionNotice
            onRetry: friendsModel.retry()
        }
        AddFriendCard {
            visible: friendsModel.gate === 5
            width: parent.width
            friends: friendsModel
        }
        IncomingRequestsCard {
            visible: friendsModel.gate === 5 && friendsModel.hasIncoming
            width: parent.width
            client: root.client
        }
        ListCard {
            objectName: "friendsListCard"
            visible: friendsModel.gate === 5
            title: Lang.translate("Do'stlar ro'yxati")
            subtitle: { Lang.revision; return friendsModel.friendsSummary }
            Text {
                visible: friendsModel.friends.length === 0
                width: parent.width
                text: Lang.translate("Hali do'stlaringiz yo'q. Yuqorida do'stingizni username orqali toping va taklif yuboring.")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
            Repeater {
                model: friendsModel.friends
                delegate: FriendRow {
                    id: friendRow
                    required property var modelData
                    objectName: "friend-" + modelData.username
                    width: parent.width
                    user: modelData
                    showsPresence: true
                    RowIconButton {
                        objectName: "invite-" + friendRow.modelData.username
                        visible: friendRow.modelData.online
                        iconName: "gamecontroller.fill"
                        label: Lang.translate("O'yinga taklif qilish")
                        tint: DS.Palette.accent
                        onClicked: friendsModel.startInvite(friendRow.modelData.username)
                    }
                    RowIconButton {
                        objectName: "remove-" + friendRow.modelData.username
                        iconName: "person.badge.minus"
                        label: Lang.translate("Do'stlardan o'chirish")
                        tint: DS.Palette.textSecondary
                        onClicked: friendsModel.askRemove(friendRow.modelData.username)
                    }
                    PlayerModerationMenu {
                        objectName: "moderate-" + friendRow.modelData.username
                        client: root.client
                        username: friendRow.modelData.username
                        name: friendRow.modelData.displayName
                    }
                }
            }
            DS.SecondaryButton {
                objectName: "playWithFriend"
                visible: friendsModel.friends.length > 0
                width: parent.width
                iconName: "gamecontroller.fill"
                text: Lang.translate("Do'st bilan o'ynash")
                onClicked: friendsModel.playWithFriend()
            }
        }
        ListCard {
            objectName: "outgoingCard"
            visible: friendsModel.gate === 5 && friendsModel.outgoing.length > 0
            title: Lang.translate("Yuborilgan takliflar")
            subtitle: Lang.translate("Javob kutilmoqda")
            Repeater {
                model: friendsModel.outgoing
                delegate: FriendRow {
                    id: outgoingRow
                    required property var modelData
                    width: parent.width
                    user: modelData
                    RowIconButton {
                        objectName: "cancel-" + outgoingRow.modelData.username
                        iconName: "xmark"
                        label: Lang.translate("Taklifni bekor qilish")
                        tint: DS.Palette.textSecondary
                        onClicked: friendsModel.cancelRequest(outgoingRow.modelData.username)
                    }
                }
            }
        }
        BlockedPlayersCard {
            visible: friendsModel.hasBlocked
            width: parent.width
            client: root.client
        }
    }

    ModerationNoticeAlert {
        anchors.fill: parent
        client: root.client
    }
    DS.ModalCard {
        objectName: "usernameSheet"
        anchors.fill: parent
        open: friendsModel.pickingUsername
        cardWidth: 460
        dismissable: true
        onDismissRequested: friendsModel.pickingUsername = false
        Loader {
            width: parent ? parent.width : 0
            active: friendsModel.pickingUsername
            sourceComponent: UsernameSheet {
                client: root.client
                onDone: friendsModel.pickingUsername = false
            }
        }
    }
    DS.ModalCard {
        objectName: "inviteSheet"
        anchors.fill: parent
        open: friendsModel.inviting.username !== undefined
        cardWidth: 460
        dismissable: true
        onDismissRequested: friendsModel.cancelInvite()
        Loader {
            width: parent ? parent.width : 0
            active: friendsModel.inviting.username !== undefined
            sourceComponent: GameInviteTimeSheet {
                friendName: friendsModel.inviting.displayName || ""
                onPicked: (baseMs, incrementMs) => friendsModel.sendInvite(baseMs, incrementMs)
                onDismiss: friendsModel.cancelInvite()
            }
        }
    }
    DS.AlertBox {
        objectName: "removeConfirm"
        anchors.fill: parent
        open: friendsModel.removingUsername.length > 0
        title: Lang.translate("Do'stlar ro'yxatidan o'chirilsinmi?")
        buttons: [
            { text: friendsModel.removeButtonTitle, role: "destructive", action: () => friendsModel.confirmRemove() },
            { text: Lang.translate("Bekor qilish"), role: "cancel", action: () => friendsModel.cancelRemove() }
        ]
        onDismissed: friendsModel.cancelRemove()
    }
}
