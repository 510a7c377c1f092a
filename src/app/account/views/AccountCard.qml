import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The "Onlayn hisob" card: how the player is signed in and whether the server is reachable, with
// the profile, user name, country, sign-out and deletion. Every change comes from the client.
DS.Card {
    id: root

    // The user-name sheet of the friends feature, shown in a sheet; the shell passes it in.
    property Component usernamePicker: null
    readonly property AccountCardController card: AccountViews.newAccountCard(root)
    property bool confirmDelete: false
    property bool editingProfile: false
    // The profile sheet stays open, with its typed name, across a switch of layout.
    Component.onCompleted: if (AccountViews.hasDraft("profileSheet")) editingProfile = true
    onEditingProfileChanged: if (!editingProfile) AccountViews.clearDraft("profileSheet")
    property bool pickingUsername: false

    padding: 18

    Column {
        width: parent.width
        spacing: 12

        DS.CardHeader {
            objectName: "accountHeader"
            width: parent.width
            title: Lang.translate("Onlayn hisob")
            subtitle: root.card.subtitle
        }

        Text {
            objectName: "keychainFailure"
            width: parent.width
            visible: text.length > 0
            text: root.card.keychainFailure
            textFormat: Text.PlainText
            font: DS.Font.caption
            color: DS.Palette.danger
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width
            spacing: 12
            visible: !root.card.hasAccount
            Text {
                objectName: "accountHint"
                width: parent.width
                text: root.card.hint
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
            DS.SecondaryButton {
                objectName: "forgetSignIn"
                iconName: "rectangle.portrait.and.arrow.right"
                visible: root.card.showsForgetSignIn
                text: Lang.translate("Chiqish")
                onClicked: root.card.signOut()
            }
        }

        Column {
            width: parent.width
            spacing: 12
            visible: root.card.hasAccount

            DS.PressScaleButton {
                objectName: "identityRow"
                width: parent.width
                height: 52
                Accessible.name: [root.card.displayName, root.card.methodLabel, edit.text].filter(part => part.length > 0).join(", ")
                contentItem: Item {
                    AccountAvatar {
                        id: avatar
                        anchors.verticalCenter: parent.verticalCenter
                        size: 48
                        displayName: root.card.displayName
                        avatar: root.card.avatar
                    }
                    Column {
                        anchors.left: avatar.right
                        anchors.leftMargin: 12
                        anchors.right: edit.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: root.card.displayName
                            textFormat: Text.PlainText
                            font: DS.Font.headline
                            color: DS.Palette.textPrimary
                            elide: Text.ElideRight
                        }
                        Row {
                            spacing: 5
                            MethodMark {
                                mark: root.card.methodMark
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                objectName: "methodLabel"
                                text: root.card.methodLabel
                                textFormat: Text.PlainText
                                font: DS.Font.caption
                                color: DS.Palette.textSecondary
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    Text {
                        id: edit
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: Lang.translate("Tahrirlash")
                        font: DS.Font.make(false, 600, 12)
                        color: DS.Palette.accent
                    }
                }
                onClicked: root.editingProfile = true
            }

            InfoRow {
                objectName: "usernameRow"
                visible: root.card.showsUsernameRow
                symbol: "at"
                title: root.card.usernameText
                detail: Lang.translate("Do'stlaringiz sizni shu nom orqali topadi")
                actionText: root.card.usernameAction
                onClicked: root.pickingUsername = true
            }
            InfoRow {
                objectName: "countryRow"
                flag: root.card.countryFlag
                title: root.card.countryText
                actionText: Lang.translate("O'zgartirish")
                onClicked: root.card.pickingCountry = true
            }

            // Side by side while both labels fit, one above the other in a narrow card.
            Grid {
                id: actions
                width: parent.width
                columnSpacing: 8
                rowSpacing: 8
                readonly property real half: (width - 8) / 2
                columns: Math.max(signOutLabel.advanceWidth + 21, deleteLabel.advanceWidth) + 28 <= half ? 2 : 1
                TextMetrics { id: signOutLabel; font: DS.Font.make(true, 600, 15); text: Lang.translate("Chiqish") }
                TextMetrics { id: deleteLabel; font: DS.Font.make(true, 600, 15); text: Lang.translate("Hisobni o'chirish") }
                DS.SecondaryButton {
                    objectName: "signOut"
                    iconName: "rectangle.portrait.and.arrow.right"
                    width: actions.columns === 2 ? actions.half : actions.width
                    text: signOutLabel.text
                    onClicked: root.card.signOut()
                }
                DS.DestructiveButton {
                    objectName: "deleteAccount"
                    iconName: "trash"
                    width: actions.columns === 2 ? actions.half : actions.width
                    text: deleteLabel.text
                    onClicked: root.confirmDelete = true
                }
            }
        }
    }

    AccountSheet {
        objectName: "cardCountrySheet"
        shown: root.card.pickingCountry
        onDismissRequested: root.card.pickingCountry = false
        Column {
            width: parent.width
            spacing: 12
            Item {
                width: parent.width
                height: 36
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Lang.translate("Mamlakat")
                    font: DS.Font.title
                    color: DS.Palette.textPrimary
                }
                DS.SecondaryButton {
                    objectName: "countryCancel"
                    anchors.right: parent.right
                    implicitWidth: 120
                    height: 36
                    text: Lang.translate("Bekor qilish")
                    onClicked: root.card.pickingCountry = false
                }
            }
            CountryPicker {
                width: parent.width
                isRequired: false
                onPicked: code => root.card.applyCountry(code)
            }
        }
    }

    AccountSheet {
        objectName: "deleteDialog"
        shown: root.confirmDelete
        onDismissRequested: root.confirmDelete = false
        sheetWidth: 400
        Column {
            width: parent.width
            spacing: 12
            Text {
                width: parent.width
                text: Lang.translate("Hisob o'chirilsinmi?")
                font: DS.Font.headline
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: Lang.translate("Hisob va unga tegishli ma'lumotlar serverdan o'chiriladi. Buni qaytarib bo'lmaydi.")
                font: DS.Font.body
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
            DS.DestructiveButton {
                objectName: "deleteConfirm"
                width: parent.width
                text: Lang.translate("Hisobni butunlay o'chirish")
                onClicked: {
                    root.card.deleteAccount()
                    root.confirmDelete = false
                }
            }
            DS.SecondaryButton {
                objectName: "deleteCancel"
                width: parent.width
                text: Lang.translate("Bekor qilish")
                onClicked: root.confirmDelete = false
            }
        }
    }

    AccountSheet {
        objectName: "profileSheet"
        shown: root.editingProfile
        onDismissRequested: root.editingProfile = false
        Loader {
            width: parent.width
            active: root.editingProfile
            sourceComponent: ProfileSheet {
                objectName: "profileEditor"
                draftKey: "profileSheet"
                onDone: root.editingProfile = false
            }
        }
    }

    AccountSheet {
        objectName: "cardUsernameSheet"
        shown: root.pickingUsername && root.usernamePicker !== null
        onDismissRequested: root.pickingUsername = false
        Loader {
            id: usernameLoader
            width: parent.width
            active: root.pickingUsername && root.usernamePicker !== null
            sourceComponent: root.usernamePicker
            Connections {
                target: usernameLoader.item
                ignoreUnknownSignals: true
                function onDone() { root.pickingUsername = false }
            }
        }
    }

    component MethodMark: Item {
        id: mark
        property string mark
        width: 13
        height: 13
        DS.GoogleLogo { visible: mark.mark === "google"; size: 12; anchors.centerIn: parent }
        DS.TelegramLogo { visible: mark.mark === "telegram"; size: 13; anchors.centerIn: parent }
        DS.Icon {
            visible: mark.mark !== "google" && mark.mark !== "telegram" && mark.mark.length > 0
            anchors.centerIn: parent
            size: 12
            color: DS.Palette.textSecondary
            name: mark.mark === "apple" ? "apple.logo"
                : mark.mark === "email" ? "envelope.fill" : "person.fill.questionmark"
        }
    }

    component InfoRow: DS.PressScaleButton {
        id: info
        property string symbol
        property string flag
        property string title
        property string detail
        property string actionText
        Accessible.name: [title, detail, actionText].filter(part => part.length > 0).join(", ")
        width: parent ? parent.width : 0
        height: 24 + Math.max(28, texts.implicitHeight)
        background: Rectangle { radius: DS.Radius.medium; color: DS.Palette.surfaceSecondary }
        contentItem: Item {
            Item {
                id: lead
                // No gap where an account without a country has no flag.
                width: info.symbol.length > 0 || info.flag.length > 0 ? 28 : 0
                height: 28
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                DS.Icon { visible: info.symbol.length > 0; name: info.symbol; size: 20; color: DS.Palette.textSecondary; anchors.centerIn: parent }
                Text { visible: info.symbol.length === 0; text: info.flag; textFormat: Text.PlainText; font: DS.Font.make(false, 400, 20); anchors.centerIn: parent }
            }
            Column {
                id: texts
                anchors.left: lead.right
                anchors.leftMargin: lead.width > 0 ? 12 : 0
                anchors.right: actionText.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    width: parent.width
                    text: info.title
                    textFormat: Text.PlainText
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: info.detail.length > 0
                    text: info.detail
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            Text {
                id: actionText
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: info.actionText
                font: DS.Font.make(false, 600, 12)
                color: DS.Palette.accent
            }
        }
    }
}
