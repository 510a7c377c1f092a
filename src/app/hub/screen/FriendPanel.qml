import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// A game with a friend: an invitation code to create or to join, or one board on this device.
Column {
    id: root

    required property QtObject panel

    objectName: "friendPanel"
    spacing: 16
    // An invitation made from the keyboard hands it on to the buttons of its code, rather than
    // leaving it where the disabled button dropped it.
    property bool invitedByKey: false
    readonly property bool hosting: root.panel.mode === 0 && root.panel.isHosting
    onHostingChanged: {
        if (hosting && invitedByKey)
            copyCode.forceActiveFocus(Qt.TabFocusReason)
        invitedByKey = false
    }
    Keys.onEscapePressed: root.panel.leave()

    DS.PanelHeader {
        title: Lang.translate("Do'st bilan")
        onBack: root.panel.leave()
    }
    DS.SegmentedPicker {
        objectName: "friendMode"
        width: parent.width
        options: [{ value: "0", text: Lang.translate("Taklif yaratish") },
                  { value: "1", text: Lang.translate("Kod bilan qo'shilish") }]
        value: String(root.panel.mode)
        onPicked: value => root.panel.mode = Number(value)
    }

    // Join form.
    Column {
        visible: root.panel.mode === 1
        width: parent.width
        spacing: 12
        HubLabeledField {
            objectName: "inviteCode"
            width: parent.width
            title: Lang.translate("Do'stingiz yuborgan kod")
            prompt: "ABC123"
            text: root.panel.code
            field.onTextEdited: root.panel.code = field.text
        }
        DS.ErrorNote {
            visible: text.length > 0
            width: parent.width
            text: root.panel.inviteError
        }
        DS.PrimaryButton {
            objectName: "joinInvite"
            width: parent.width
            large: true
            iconName: "arrow.right.circle.fill"
            enabled: root.panel.canJoin
            text: Lang.translate("Qo'shilish")
            onClicked: root.panel.joinInvite()
        }
    }

    // Hosting card.
    DS.Card {
        objectName: "hostingCard"
        visible: root.panel.mode === 0 && root.panel.isHosting
        width: parent.width
        height: visible ? hosting.implicitHeight + 36 : 0
        Column {
            id: hosting
            width: parent.width
            spacing: 14
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Lang.translate("Do'stingizga shu kodni yuboring")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
            }
            TextEdit {
                objectName: "hostCode"
                anchors.horizontalCenter: parent.horizontalCenter
                readOnly: true
                selectByMouse: true
                text: root.panel.hostCode
                textFormat: TextEdit.PlainText
                font: DS.Font.tracked(DS.Font.make(true, 800, 44), 6)
                color: DS.Palette.textPrimary
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                DS.SecondaryButton {
                    id: copyCode
                    objectName: "copyCode"
                    text: root.panel.copied ? Lang.translate("Nusxalandi") : Lang.translate("Nusxa olish")
                    iconName: root.panel.copied ? "checkmark" : "doc.on.doc"
                    onClicked: root.panel.copyCode()
                }
                DS.SecondaryButton {
                    objectName: "cancelInvite"
                    text: Lang.translate("Bekor qilish")
                    onClicked: root.panel.cancelInvite()
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                DS.ChessLoader { size: 16; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.translate("Do'stingiz qo'shilishini kutyapman…")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
            }
        }
    }

    // Creation form.
    Column {
        visible: root.panel.mode === 0 && !root.panel.isHosting
        width: parent.width
        spacing: 12
        Text {
            text: Lang.translate("Vaqt nazorati")
            font: DS.Font.make(false, 700, 12)
            color: DS.Palette.textSecondary
        }
        TimeChips {
            width: parent.width
            selection: root.panel.timeIndex
            onPicked: index => root.panel.timeIndex = index
        }
        Text {
            text: Lang.translate("Siz qaysi rang bilan o'ynaysiz?")
            font: DS.Font.make(false, 700, 12)
            color: DS.Palette.textSecondary
        }
        DS.SegmentedPicker {
            objectName: "inviteColor"
            width: parent.width
            options: [{ value: "0", text: Lang.translate("Oq") }, { value: "1", text: Lang.translate("Tasodifiy") },
                      { value: "2", text: Lang.translate("Qora") }]
            value: String(root.panel.colorIndex)
            onPicked: value => root.panel.colorIndex = Number(value)
        }
        DS.PrimaryButton {
            objectName: "createInvite"
            width: parent.width
            large: true
            iconName: "link"
            text: Lang.translate("Taklif yaratish")
            enabled: !root.panel.isCreatingInvite
            onClicked: {
                root.invitedByKey = visualFocus
                root.panel.createInvite()
            }
        }
        // Pressed while the server is away: the request waits, and says so, until the code comes.
        Row {
            objectName: "inviteWaiting"
            visible: root.panel.isCreatingInvite
            width: parent.width
            spacing: 8
            // Once the client has given the connection up, its note says what to do.
            DS.ChessLoader {
                objectName: "inviteWaitingSpinner"
                visible: root.panel.connectionNotice.kind !== "failed"
                size: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "inviteWaitingText"
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                text: root.panel.inviteQueued ? Lang.translate("Taklif server bilan aloqa tiklanganda yaratiladi.")
                                              : Lang.translate("Taklif yaratilmoqda…")
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
        DS.ErrorNote {
            objectName: "inviteNotCreated"
            visible: root.panel.inviteNotCreated
            width: parent.width
            text: Lang.translate("Taklif yaratilmadi: server bilan aloqa yo'q.")
        }
    }

    DS.ErrorNote {
        visible: root.panel.invalidAddress
        width: parent.width
        text: root.panel.invalidAddressText
    }
    DS.ConnectionNote {
        objectName: "connectionError"
        visible: root.panel.connectionNotice.retry === true
        width: parent.width
        notice: root.panel.connectionNotice
        onRetry: root.panel.retryConnection()
    }
    Rectangle { width: parent.width; height: 1; color: DS.Palette.hairline }
    Column {
        width: parent.width
        spacing: 8
        Text {
            text: Lang.translate("Bir qurilmada")
            font: DS.Font.make(false, 700, 12)
            color: DS.Palette.textSecondary
        }
        DS.SecondaryButton {
            objectName: "startLocalBoard"
            width: parent.width
            text: root.panel.localGameTitle
            iconName: "rectangle.split.2x1"
            onClicked: root.panel.startLocal()
        }
    }
}
