import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The bot ladder with the colour and the clock; start reports the choice for the shell.
Column {
    id: root

    readonly property BotPickerModel picker: BotPickerModel {}
    signal started(var choice)

    objectName: "botPicker"
    spacing: 12

    Grid {
        id: grid
        width: parent.width
        columns: Math.max(1, Math.floor((width + spacing) / (220 + spacing)))
        spacing: 10
        Repeater {
            model: root.picker.levels
            Rectangle {
                required property var modelData
                readonly property bool selected: modelData.id === root.picker.levelId
                objectName: "level-" + modelData.id
                width: (grid.width - (grid.columns - 1) * grid.spacing) / grid.columns
                height: 68
                radius: DS.Radius.medium
                color: selected ? Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.16) : DS.Palette.surface
                border.width: selected ? 2 : 1
                border.color: selected ? DS.Palette.accent : DS.Palette.hairline
                Row {
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 10
                    DS.Avatar {
                        anchors.verticalCenter: parent.verticalCenter
                        player: ({ name: modelData.name, flag: "\uD83E\uDD16" })
                        size: 40
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 50
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: modelData.name + " · " + modelData.elo
                            textFormat: Text.PlainText
                            font: DS.Font.bodyEmphasis
                            color: DS.Palette.textPrimary
                        }
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: modelData.blurb
                            textFormat: Text.PlainText
                            font: DS.Font.caption
                            color: DS.Palette.textSecondary
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.picker.levelId = modelData.id
                }
            }
        }
    }

    DS.SegmentedPicker {
        objectName: "colorPicker"
        width: Math.min(parent.width, 420)
        options: [{ value: "0", text: Lang.translate("Oq") }, { value: "1", text: Lang.translate("Tasodifiy") },
                  { value: "2", text: Lang.translate("Qora") }]
        value: String(root.picker.colorChoice)
        onPicked: value => root.picker.colorChoice = Number(value)
    }
    Flow {
        objectName: "timePicker"
        width: parent.width
        spacing: 6
        Repeater {
            model: root.picker.timeOptions
            DS.PressScaleButton {
                required property var modelData
                readonly property bool selected: modelData.key === root.picker.timeKey
                objectName: "time-" + modelData.key
                width: label.implicitWidth + 24
                height: 34
                background: Rectangle {
                    radius: DS.Radius.small
                    color: parent.selected ? DS.Palette.accent : DS.Palette.surfaceSecondary
                }
                contentItem: Text {
                    id: label
                    text: modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: DS.Font.bodyEmphasis
                    color: parent.selected ? DS.Palette.forest : DS.Palette.textPrimary
                }
                onClicked: root.picker.timeKey = modelData.key
            }
        }
    }
    DS.PrimaryButton {
        objectName: "startBot"
        width: Math.min(parent.width, 420)
        large: true
        text: root.picker.startTitle
        onClicked: root.started(root.picker.start())
    }
}
