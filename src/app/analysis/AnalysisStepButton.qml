import QtQuick
import Tolvera.Design as DS

// A step of the review board: one chevron for a move, two for the start or the end.
DS.IconButton {
    id: root

    property int chevrons: 1
    property bool back: false

    size: 40
    opacity: enabled ? 1 : 0.4
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: -8
            rotation: root.back ? 0 : 180
            Repeater {
                model: root.chevrons
                DS.Icon { name: "chevron.left"; size: 16; color: DS.Palette.textPrimary }
            }
        }
    }
}
