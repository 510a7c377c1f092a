import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A move's classification as its round badge: letters as they stand, or the symbol.
Rectangle {
    id: root

    property string classification
    property real size: 20
    readonly property var style: classification.length > 0 ? DS.ClassificationStyles.of(classification) : ({})

    width: size
    height: size
    radius: size / 2
    visible: classification.length > 0
    color: style.color !== undefined ? style.color : "transparent"
    border.width: Math.max(1, size / 14)
    border.color: "white"

    Text {
        anchors.centerIn: parent
        visible: !root.style.badgeIsSymbol
        text: root.style.badge !== undefined ? root.style.badge : ""
        color: "white"
        font.family: DS.Font.rounded
        font.bold: true
        font.pixelSize: Math.max(6, root.size * (root.style.glyphScale !== undefined ? root.style.glyphScale : 0.5))
    }
    DS.Icon {
        anchors.centerIn: parent
        visible: root.style.badgeIsSymbol === true
        name: visible ? root.style.badge : ""
        color: "white"
        size: root.size * (root.style.glyphScale !== undefined ? root.style.glyphScale : 0.5)
    }
}
