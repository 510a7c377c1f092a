import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// An action that deletes or ends something.
DS.PressableButton {
    id: root

    property string iconName

    implicitWidth: 160
    implicitHeight: 44
    leftPadding: 12
    rightPadding: 12

    contentItem: DS.ButtonLabel {
        text: root.text
        iconName: root.iconName
        availableWidth: root.availableWidth
        color: DS.Palette.danger
        font: DS.Font.make(true, 600, 15)
    }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(DS.Palette.danger.r, DS.Palette.danger.g, DS.Palette.danger.b, root.pressed ? 0.2 : 0.11)
    }
}
