import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// Where an online route asks for a sign-in first: the account views' sign-in panel with its back
// header, the guest account and, for the friend route, a game on one board.
Column {
    id: root

    // The sign-in panel the shell hands in, with its back header, the guest account and the hub's
    // draft: its panel controller, title, showsLocal, back() and startLocal().
    property Component panel
    property string title
    property bool showsLocal: false
    signal back()
    signal startLocal()

    objectName: "hubSignIn"
    spacing: 16
    Keys.onEscapePressed: if (signIn.item) signIn.item.panel.back()

    Loader {
        id: signIn
        width: root.width
        sourceComponent: root.panel
        onLoaded: {
            item.title = Qt.binding(() => root.title)
            item.showsLocal = Qt.binding(() => root.showsLocal)
        }
    }
    Connections {
        target: signIn.item
        function onBack() { root.back() }
        function onStartLocal() { root.startLocal() }
    }
}
