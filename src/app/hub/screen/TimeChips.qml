import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The eight time-control presets in four columns; the selected one is the accent chip.
Grid {
    id: root

    // Index into the presets; -1 selects none.
    property int selection: -1
    signal picked(int index)

    readonly property var presets: [
        { label: "1+0", category: "Bullet" }, { label: "2+1", category: "Bullet" },
        { label: "3+0", category: "Blits" }, { label: "3+2", category: "Blits" },
        { label: "5+0", category: "Blits" }, { label: "10+0", category: "Rapid" },
        { label: "15+10", category: "Rapid" }, { label: "30+0", category: "Klassik" }]

    columns: 4
    spacing: 8
    Repeater {
        model: root.presets
        DS.PressScaleButton {
            id: chip
            required property var modelData
            required property int index
            readonly property bool selected: index === root.selection
            objectName: "chip-" + modelData.label
            width: (root.width - 3 * root.spacing) / 4
            height: chipColumn.implicitHeight + 16
            Accessible.name: modelData.label
            choiceTaken: selected
            background: Rectangle {
                radius: 10
                color: chip.selected ? DS.Palette.accent : DS.Palette.surface
                border.width: chip.selected ? 0 : 1
                border.color: DS.Palette.hairline
                Behavior on color { enabled: !DS.Motion.reduced; ColorAnimation { duration: 250; easing.type: Easing.OutCubic } }
            }
            contentItem: Item {
                Column {
                    id: chipColumn
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: chip.modelData.label
                        font: DS.Font.bodyEmphasis
                        color: chip.selected ? DS.Palette.forest : DS.Palette.textPrimary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Lang.translate(chip.modelData.category)
                        font: DS.Font.make(false, 500, 10)
                        color: chip.selected ? DS.Palette.forest : DS.Palette.textPrimary
                    }
                }
            }
            onClicked: root.picked(index)
        }
    }
}
