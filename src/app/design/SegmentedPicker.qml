import QtQuick
import Tolvera.DesignNative as DS
import "." as DS

// A row of equally wide segments; options are {value, text, icon}; reports the chosen value.
Rectangle {
    id: root

    property var options: []
    property string value
    signal picked(string value)
    // The segment already chosen was pressed again.
    signal reselected(string value)

    implicitWidth: 320
    implicitHeight: 36
    // A named group of choices; the owner gives the name.
    Accessible.role: Accessible.Grouping
    radius: 9
    color: DS.Palette.surfaceSecondary
    border.width: 1
    border.color: DS.Palette.hairline

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            model: root.options
            delegate: DS.PressScaleButton {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.value === root.value
                objectName: "segment-" + modelData.value
                width: (root.width - 4) / Math.max(1, root.options.length)
                height: root.height - 4
                Accessible.name: modelData.text
                choiceTaken: selected
                background: Rectangle {
                    radius: 7
                    color: segment.selected ? DS.Palette.surface : "transparent"
                    border.width: segment.selected ? 1 : 0
                    border.color: DS.Palette.hairline
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        DS.Icon {
                            visible: (segment.modelData.icon || "").length > 0
                            name: segment.modelData.icon || ""
                            size: 14
                            color: segment.selected ? DS.Palette.accent : DS.Palette.textSecondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: segment.modelData.text
                            font: DS.Font.make(false, segment.selected ? 600 : 500, 13)
                            color: segment.selected ? DS.Palette.textPrimary : DS.Palette.textSecondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                onClicked: selected ? root.reselected(modelData.value) : root.picked(modelData.value)
            }
        }
    }
}
