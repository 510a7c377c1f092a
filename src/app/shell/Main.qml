import QtQuick
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Design as DS

// The one window of the process. The launch intro draws the first frame; the shell is compiled
// and built behind it from then on, a slice per frame, so that frame waits for none of it. The
// shell is named by its file so that none of the screens' types load before that.
ApplicationWindow {
    id: window

    width: 1440
    height: 900
    // Narrow windows (small screens, tiling) get the compact layout (AppShell::isCompactWidth).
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
        function start() {
            if (source.toString().length === 0)
                setSource("ShellView.qml", { shell: appShell })
        }
    }
    // Emitted on this thread as each frame starts; the first one's drawing comes before the call.
    Connections {
        target: window
        enabled: shellLoader.source.toString().length === 0
        function onAfterAnimating() { Qt.callLater(shellLoader.start) }
    }
    Loader {
        id: intro
        anchors.fill: parent
        z: 1
        sourceComponent: LaunchIntro {
            objectName: "launchIntro"
            // The screen built behind it takes the keyboard once the intro lets the shell go.
            onLeavingChanged: if (leaving && shellLoader.item) Qt.callLater(shellLoader.item.takeKeyboard)
            onFinished: {
                intro.active = false
                afterIntro.start()
            }
        }
    }
    // What the intro built is given back once it has gone, as a closed screen's is.
    Timer {
        id: afterIntro
        interval: 1500
        onTriggered: {
            window.releaseResources()
            appShell.releaseClosedScreens()
        }
    }
}
