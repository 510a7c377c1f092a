import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Where an online route asks for a sign-in first. It offers the guest account (and, for the friend
// route, a game on one board) until the account views' sign-in panel takes this place.
Column {
    id: root

    required property PlayHubModel hubModel
    property string title
    property bool showsLocal: false
    signal back()
    signal startLocal()

    objectName: "hubSignIn"
    spacing: 16
    focus: true
    Keys.onEscapePressed: root.back()

    PanelHeader {
        title: root.title
        onBack: root.back()
    }
    DS.PrimaryButton {
        objectName: "guestSignIn"
        width: parent.width
        large: true
        enabled: !root.hubModel.isSigningIn
        text: Lang.translate("Mehmon sifatida davom etish")
        onClicked: root.hubModel.signInAsGuest()
    }
    Text {
        width: parent.width
        wrapMode: Text.Wrap
        text: Lang.translate("Mehmon reyting olmaydi va do'st qo'sha olmaydi.")
        font: DS.Font.caption
        color: DS.Palette.textSecondary
    }
    ErrorNote {
        visible: text.length > 0
        width: parent.width
        text: root.hubModel.signInError
    }
    DS.SecondaryButton {
        objectName: "signInLocal"
        visible: root.showsLocal
        width: parent.width
        text: Lang.translate("Bir taxtada o'ynash · {0}", ["10+0"])
        onClicked: root.startLocal()
    }
}
