import QtQuick
import QtQuick.Controls
import Tolvera.Common

ApplicationWindow {
    width: 1440
    height: 900
    minimumWidth: 1000
    minimumHeight: 700
    visible: true
    title: "Tolvera"

    Label {
        anchors.centerIn: parent
        text: "Tolvera"
        font.pixelSize: 32
    }
}
