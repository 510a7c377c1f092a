import QtQuick
import Tolvera.App
import QtQuick.Controls.Basic
import Tolvera.Common
import Tolvera.Design as DS

// The one window of the process.
ApplicationWindow {
    id: window

    width: 1440
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
    title: "Tolvera"
    color: DS.Palette.background

    ShellView {
        anchors.fill: parent
        shell: AppShell {}
        showsIntro: true
    }
}
