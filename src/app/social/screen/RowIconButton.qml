import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// A round symbol at the end of a player row; the whole 44-point square takes the click.
DS.PressScaleButton {
    id: root

    property string iconName
    property string label
    property color tint: DS.Palette.accent

    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: label

    contentItem: RowIcon {
        iconName: root.iconName
        tint: root.tint
    }
}
