import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Where an online route asks for a sign-in first: the account views' sign-in panel with its back
// header, the guest account and, for the friend route, a game on one board.
Column {
    id: root

    property string title
    property bool showsLocal: false
    signal back()
    signal startLocal()

    objectName: "hubSignIn"
    spacing: 16
    focus: true
    Keys.onEscapePressed: signIn.panel.back()

    SignInPanel {
        id: signIn
        objectName: "hubSignInPanel"
        width: root.width
        title: root.title
        showsBack: true
        showsGuest: true
        showsLocal: root.showsLocal
        draftKey: "hubSignIn"
        onBack: root.back()
        onStartLocal: root.startLocal()
    }
}
