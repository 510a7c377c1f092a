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
    // Narrow windows (small screens, tiling) get the compact layout below 720.
    minimumWidth: 400
    minimumHeight: 520
    visible: true
    title: "Tolvera"
    color: DS.Palette.background
    // What Qt's own controls draw with, its file dialog above all: the app's colours, light or dark.
    palette.window: DS.Palette.background
    palette.windowText: DS.Palette.textPrimary
    palette.base: DS.Palette.surface
    palette.alternateBase: DS.Palette.surfaceSecondary
    palette.text: DS.Palette.textPrimary
    palette.button: DS.Palette.surfaceSecondary
    palette.buttonText: DS.Palette.textPrimary
    palette.brightText: DS.Palette.textPrimary
    palette.placeholderText: DS.Palette.textSecondary
    palette.highlight: DS.Palette.accent
    palette.highlightedText: DS.Palette.surface
    palette.light: DS.Palette.surface
    palette.midlight: DS.Palette.surfaceSecondary
    palette.mid: DS.Palette.textSecondary
    palette.dark: DS.Palette.textSecondary
    palette.shadow: DS.Palette.background
    palette.toolTipBase: DS.Palette.surface
    palette.toolTipText: DS.Palette.textPrimary
    // Qt's own file dialog paints its folder bar white whatever the palette: it takes the surface
    // colour, so its light names stay readable in the dark look.
    Connections {
        target: window.overlay
        function onChildrenChanged() { Qt.callLater(window.fitDialogBars) }
    }
    function fitDialogBars() {
        const pending = [window.overlay]
        while (pending.length > 0) {
            const item = pending.pop()
            if (String(item).indexOf("FolderBreadcrumbBar") >= 0 && item.background)
                item.background.color = Qt.binding(() => DS.Palette.surface)
            for (let i = 0; i < item.children.length; ++i)
                pending.push(item.children[i])
        }
    }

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
