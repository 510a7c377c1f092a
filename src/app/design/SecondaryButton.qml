import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A quiet filled action; onDark for buttons on a dark picture or gradient.
DS.PressableButton {
    id: root

    property bool onDark: false
    property string iconName

    implicitWidth: 160
    implicitHeight: 44
    leftPadding: 10
    rightPadding: 10

    contentItem: DS.ButtonLabel {
        text: root.text
        iconName: root.iconName
        availableWidth: root.availableWidth
        color: root.onDark ? "white" : DS.Palette.textPrimary
        font: DS.Font.make(true, 600, 15)
    }

    background: Rectangle {
        radius: 12
        color: root.onDark ? Qt.rgba(1, 1, 1, root.pressed ? 0.2 : 0.11)
                           : (root.pressed ? DS.Palette.surfaceTertiary : DS.Palette.surfaceSecondary)
        border.width: 1
        border.color: root.onDark ? Qt.rgba(1, 1, 1, 0.14) : DS.Palette.hairline
    }
}
