import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// An action that deletes or ends something.
DS.PressableButton {
    id: root

    implicitWidth: 160
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12

    contentItem: Text {
        text: root.text
        color: DS.Palette.danger
        font: DS.Font.make(true, 600, 15)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(DS.Palette.danger.r, DS.Palette.danger.g, DS.Palette.danger.b, root.pressed ? 0.2 : 0.11)
    }
}
