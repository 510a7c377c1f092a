import QtQuick
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Design as DS

// The one window of the process. The launch intro draws the first frame while the shell is
// compiled and built behind it, a slice per frame; the shell is named by its file so that none
// of the screens' types load before that.
ApplicationWindow {
    id: window

    width: 1440
    height: 900
    // Narrow windows (small screens, tiling) get the compact layout below 720.
    minimumWidth: 400
    minimumHeight: 520
    visible: true
    title: "Tolvera"
    color: DS.Palette.background

    AppShell { id: appShell }

    Loader {
        id: shellLoader
        objectName: "shellLoader"
        anchors.fill: parent
        asynchronous: true
        Component.onCompleted: setSource("ShellView.qml", { shell: appShell })
    }
    Loader {
        id: intro
        anchors.fill: parent
        z: 1
        sourceComponent: LaunchIntro {
            objectName: "launchIntro"
            // The screen built behind it takes the keyboard once the intro lets the shell go.
            onLeavingChanged: if (leaving && shellLoader.item) Qt.callLater(shellLoader.item.takeKeyboard)
            onFinished: intro.active = false
        }
    }
}
