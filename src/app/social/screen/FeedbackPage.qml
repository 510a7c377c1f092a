import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The feedback section: a player's one conversation with the administrator, or the
// administrator's inbox and the conversation opened from it. Nobody signed in: it signs in as a
// guest by itself and shows the connection meanwhile.
Rectangle {
    id: root

    required property QtObject client
    property bool compact: false
    // The notification registrar, which the shell passes in: it holds back feedback notifications
    // while the page is on screen, and is asked for the permission after a player's message or on
    // the inbox.
    property QtObject push: null
    readonly property alias controller: feedbackModel
    signal close()

    objectName: "feedbackPage"
    color: DS.Palette.background
    // Escape goes back as the back button does.
    Keys.onEscapePressed: feedbackModel.goBack()

    // Content: 0 connection banner, 1 inbox, 2 chat.
    FeedbackPageController {
        id: feedbackModel
        client: root.client
        onCloseRequested: root.close()
        onNotificationPermissionWanted: if (root.push) root.push.requestAuthorization()
    }
    Component.onCompleted: {
        if (root.push)
            root.push.showingFeedback = true
        feedbackModel.didAppear()
    }
    Component.onDestruction: {
        if (root.push)
            root.push.showingFeedback = false
        feedbackModel.didDisappear()
    }

    Column {
        id: frame
        width: Math.min(760, root.width)
        height: root.height
        anchors.horizontalCenter: parent.horizontalCenter

        Item {
            id: header
            width: parent.width
            height: headerRow.height + (root.compact ? 8 : 24) + 10

            Row {
                id: headerRow
                x: 16
                y: root.compact ? 8 : 24
                width: parent.width - 32
                height: 42
                spacing: 12

                DS.IconButton {
                    objectName: "feedbackBack"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    iconName: "chevron.left"
                    Accessible.name: Lang.translate("Orqaga")
                    onClicked: feedbackModel.goBack()
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42
                    height: 42
                    radius: 21
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: DS.Palette.violet }
                        GradientStop { position: 1; color: DS.Palette.periwinkle }
                    }
                    DS.Icon { anchors.centerIn: parent; name: feedbackModel.headerSymbol; size: 17; color: "white" }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: headerRow.width - 40 - 42 - 24 - (deleteButton.visible ? 52 : 0)
                    spacing: 1
                    Text {
                        objectName: "feedbackTitle"
                        width: parent.width
                        text: { Lang.revision; return feedbackModel.title }
                        textFormat: Text.PlainText
                        font: DS.Font.headline
                        color: DS.Palette.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Item {
                        width: parent.width
                        height: subtitle.implicitHeight
                        Text {
                            id: subtitle
                            objectName: "feedbackSubtitle"
                            width: parent.width
                            opacity: feedbackModel.peerTypingShown ? 0 : 1
                            visible: opacity > 0
                            text: { Lang.revision; return feedbackModel.subtitle }
                            textFormat: Text.PlainText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
                        }
                        TypingLabel {
                            opacity: feedbackModel.peerTypingShown ? 1 : 0
                            visible: opacity > 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: { Lang.revision; return feedbackModel.typingText }
                            Behavior on opacity { enabled: !DS.Motion.reduced; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
                        }
                    }
                }
                DS.PressScaleButton {
                    id: deleteButton
                    objectName: "feedbackDelete"
                    visible: feedbackModel.showsDelete
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    Accessible.name: Lang.translate("Chatni o'chirish")
                    onClicked: feedbackModel.askDeleteOpenConversation()
                    contentItem: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: DS.Palette.surface
                            border.width: 1
                            border.color: DS.Palette.hairline
                            DS.Icon { anchors.centerIn: parent; name: "trash"; size: 16; color: DS.Palette.danger }
                        }
                    }
                }
            }
        }

        // Signed in, the server gone: the conversation stays and says so; what is written waits.
        Item {
            width: parent.width
            height: chatConnection.visible ? chatConnection.height + 8 : 0
            DS.ConnectionNote {
                id: chatConnection
                objectName: "feedbackConnection"
                x: 16
                width: parent.width - 32
                visible: feedbackModel.content !== 0 && feedbackModel.connectionNotice.retry === true
                notice: feedbackModel.connectionNotice
                onRetry: feedbackModel.retry()
            }
        }
        Loader {
            width: parent.width
            height: parent.height - header.height - (chatConnection.visible ? chatConnection.height + 8 : 0)
            sourceComponent: feedbackModel.content === 0 ? banner : feedbackModel.content === 1 ? inbox : chat
        }
    }

    Component {
        id: banner
        Item {
            objectName: "feedbackBanner"
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                Text {
                    visible: feedbackModel.bannerError.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: feedbackModel.bannerError
                    textFormat: Text.PlainText
                    font: DS.Font.body
                    color: DS.Palette.danger
                    wrapMode: Text.Wrap
                }
                DS.SecondaryButton {
                    objectName: "feedbackRetry"
                    visible: feedbackModel.bannerError.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    text: Lang.translate("Qayta urinish")
                    onClicked: feedbackModel.retry()
                }
                // The stored sign-in waits for a server that does not answer: the reason and a retry.
                DS.ConnectionNote {
                    objectName: "feedbackBannerConnection"
                    visible: feedbackModel.bannerError.length === 0 && feedbackModel.connectionNotice.retry === true
                    width: parent.width
                    notice: feedbackModel.connectionNotice
                    onRetry: feedbackModel.retry()
                }
                DS.ChessLoader {
                    visible: feedbackModel.bannerError.length === 0 && feedbackModel.connectionNotice.retry !== true
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 28
                }
                Text {
                    visible: feedbackModel.bannerError.length === 0 && feedbackModel.connectionNotice.retry !== true
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Lang.translate("Serverga ulanmoqda…")
                    font: DS.Font.body
                    color: DS.Palette.textSecondary
                }
            }
        }
    }
    Component {
        id: inbox
        FeedbackInbox { feedback: feedbackModel }
    }
    Component {
        id: chat
        FeedbackChat {
            client: root.client
            viewerIsAdmin: feedbackModel.isAdmin
            onTyping: feedbackModel.typed()
            onSend: text => feedbackModel.isAdmin ? feedbackModel.reply(text) : feedbackModel.send(text)
        }
    }

    DS.AlertBox {
        objectName: "feedbackDeleteConfirm"
        anchors.fill: parent
        open: feedbackModel.isConfirmingDelete
        title: Lang.translate("Chatni o'chirish")
        message: Lang.translate("Bu chat va undagi barcha xabarlar o'chiriladi.")
        buttons: [
            { text: Lang.translate("O'chirish"), role: "destructive", action: () => feedbackModel.confirmDelete() },
            { text: Lang.translate("Bekor qilish"), role: "cancel", action: () => feedbackModel.cancelDelete() }
        ]
        onDismissed: feedbackModel.cancelDelete()
    }
}
