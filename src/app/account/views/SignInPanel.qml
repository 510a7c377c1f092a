import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The one way in to the game server: Telegram, Google, e-mail login or registration and, where the
// embedding view wants them, a guest account, a back header and a game on one board without an
// account. The client's account appearing is the success; the embedding view then replaces the panel.
Column {
    id: root

    property string title
    property bool showsBack: false
    property bool showsGuest: false
    property bool showsLocal: false
    // Non-empty: what is typed survives this panel (a layout switch builds another one).
    property string draftKey
    readonly property SignInPanelController panel: AccountViews.newSignInPanel(root)
    // The controller's EmailMode: 0 login, 1 registration.
    readonly property bool registering: panel.emailMode === 1
    // After the client has let go of the server.
    signal back()
    // A game on one board at 10+0, for the friend route.
    signal startLocal()

    spacing: 16
    Component.onCompleted: {
        if (draftKey.length > 0)
            panel.keepDraft(draftKey)
        panel.appeared()
    }

    Connections {
        target: root.panel
        function onBackRequested() { root.back() }
    }

    DS.PanelHeader {
        visible: root.showsBack
        title: root.title
        onBack: root.panel.back()
    }

    DS.Card {
        width: root.width
        padding: 18

        Column {
            width: parent.width
            spacing: 14

            Column {
                width: parent.width
                spacing: 4
                Text {
                    text: Lang.translate("Hisobga kiring")
                    font: DS.Font.headline
                    color: DS.Palette.textPrimary
                }
                Text {
                    width: parent.width
                    text: Lang.translate("Onlayn o'yin, reyting va do'stlar uchun hisob kerak. Usullardan birini tanlang.")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    wrapMode: Text.Wrap
                }
            }

            Row {
                width: parent.width
                spacing: 10

                DS.PressScaleButton {
                    id: telegram
                    objectName: "telegramButton"
                    width: (parent.width - 10) / 2
                    height: 50
                    enabled: !root.panel.isSigningIn
                    opacity: enabled ? 1 : 0.5
                    Accessible.name: "Telegram"
                    background: Rectangle {
                        radius: DS.Radius.medium
                        gradient: Gradient {
                            GradientStop { position: 0; color: DS.Palette.telegramTop }
                            GradientStop { position: 1; color: DS.Palette.telegramBottom }
                        }
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            DS.TelegramPlane { size: 26; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: "Telegram"
                                color: "white"
                                font: DS.Font.make(false, 600, 16)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    onClicked: root.panel.signInWithTelegram()
                }
                DS.PressScaleButton {
                    objectName: "googleButton"
                    width: (parent.width - 10) / 2
                    height: 50
                    enabled: !root.panel.isSigningIn
                    opacity: enabled ? 1 : 0.5
                    Accessible.name: "Google"
                    background: Rectangle {
                        radius: DS.Radius.medium
                        color: DS.Palette.googleFill
                        border.width: 1
                        border.color: DS.Palette.googleBorder
                    }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 10
                            DS.GoogleLogo { size: 20; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: "Google"
                                color: DS.Palette.googleText
                                font: DS.Font.make(false, 600, 16)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                    onClicked: root.panel.signInWithGoogle()
                }
            }

            DS.SecondaryButton {
                objectName: "emailToggle"
                iconName: "envelope.fill"
                width: parent.width
                text: Lang.translate("Email bilan")
                onClicked: root.panel.showsEmail = !root.panel.showsEmail
            }

            Column {
                id: emailForm
                objectName: "emailForm"
                width: parent.width
                spacing: 10
                visible: root.panel.showsEmail

                DS.SegmentedPicker {
                    objectName: "emailMode"
                    width: parent.width
                    options: [{ value: "login", text: Lang.translate("Kirish") },
                              { value: "register", text: Lang.translate("Ro'yxatdan o'tish") }]
                    value: root.registering ? "register" : "login"
                    onPicked: value => root.panel.emailMode = value === "login" ? 0 : 1
                }
                LabeledField {
                    objectName: "nameField"
                    width: parent.width
                    visible: root.registering
                    label: Lang.translate("Ismingiz")
                    placeholder: Lang.translate("Ismingiz")
                    text: root.panel.name
                    onEdited: text => root.panel.name = text
                }
                Column {
                    width: parent.width
                    spacing: 5
                    visible: root.registering
                    LabeledField {
                        objectName: "usernameField"
                        width: parent.width
                        label: Lang.translate("Username")
                        prefix: "@"
                        placeholder: Lang.translate("masalan: {0}", ["ali_77"])
                        text: root.panel.username
                        onEdited: text => root.panel.username = text
                    }
                    Text {
                        width: parent.width
                        text: Lang.translate("Do'stlaringiz sizni shu nom orqali topadi. 3–20 belgi: lotin harflari, raqamlar va _.")
                        font: DS.Font.caption
                        color: DS.Palette.textSecondary
                        wrapMode: Text.Wrap
                    }
                }
                LabeledField {
                    objectName: "emailField"
                    width: parent.width
                    label: Lang.translate("Email")
                    placeholder: "ali@example.com"
                    text: root.panel.email
                    onEdited: text => root.panel.email = text
                }
                LabeledField {
                    objectName: "passwordField"
                    width: parent.width
                    secret: true
                    label: Lang.translate("Parol")
                    placeholder: root.registering ? Lang.translate("Kamida 8 belgi") : Lang.translate("Parolingiz")
                    text: root.panel.password
                    onEdited: text => root.panel.password = text
                    onSubmitted: root.panel.submitEmail()
                }
                DS.PrimaryButton {
                    objectName: "submitEmail"
                    width: parent.width
                    iconName: "arrow.right.circle.fill"
                    text: root.registering ? Lang.translate("Hisob yaratish") : Lang.translate("Kirish")
                    enabled: root.panel.canSubmit
                    opacity: enabled ? 1 : 0.5
                    onClicked: root.panel.submitEmail()
                }
            }

            DS.SecondaryButton {
                objectName: "guestSignIn"
                iconName: "person.crop.circle.badge.questionmark"
                visible: root.showsGuest
                width: parent.width
                text: Lang.translate("Mehmon sifatida")
                enabled: !root.panel.isSigningIn
                onClicked: root.panel.continueAsGuest()
            }

            Row {
                objectName: "signingInRow"
                visible: root.panel.isSigningIn
                spacing: 8
                DS.ChessLoader { size: 16; tint: DS.Palette.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: Lang.translate("Serverga ulanmoqda…")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    DS.ErrorNote {
        objectName: "signInError"
        width: root.width
        visible: text.length > 0
        text: root.panel.errorText
    }
    Text {
        width: root.width
        text: Lang.translate("Mamlakatingiz IP manzil orqali aniqlanadi. Aniqlab bo'lmasa, ro'yxatdan o'tishda o'zingiz tanlaysiz.")
        font: DS.Font.caption
        color: DS.Palette.textSecondary
        wrapMode: Text.Wrap
    }
    Rectangle {
        visible: root.showsLocal
        width: root.width
        height: 1
        color: DS.Palette.hairline
    }
    DS.SecondaryButton {
        objectName: "signInLocal"
        iconName: "rectangle.split.2x1"
        visible: root.showsLocal
        width: root.width
        text: Lang.translate("Hisobsiz: bir taxtada o'ynash")
        onClicked: root.startLocal()
    }
}
