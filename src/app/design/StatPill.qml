import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A small figure with its symbol in a capsule.
Rectangle {
    id: root

    property string systemImage
    property string text
    property color tint: DS.Palette.accent

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16
    radius: height / 2
    color: DS.Palette.surface
    border.width: 1
    border.color: DS.Palette.hairline

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        DS.Icon { name: root.systemImage; color: root.tint; size: 16; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: root.text
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
