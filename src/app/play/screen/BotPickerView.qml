import QtQuick
import QtQuick.Controls.Basic
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The bot ladder with the colour and the clock; start reports the choice for the shell. Lower
// than its content, the choices scroll between the title and the start button, which stay.
Item {
    id: root

    readonly property BotPickerModel picker: BotPickerModel {}
    // The title with its close button, for hosts that have no header of their own.
    property bool showsHeader: false
    // The most height the host gives it.
    property real availableHeight: Number.POSITIVE_INFINITY
    readonly property real spacing: 20
    signal started(var choice)
    signal cancelled()

    objectName: "botPicker"
    implicitHeight: Math.min(availableHeight, fixedHeight + choices.implicitHeight + 2 * choicesScroll.ringRoom)
    readonly property real fixedHeight: (showsHeader ? header.height + spacing : 0) + spacing + startButton.height

    Item {
        id: header
        visible: root.showsHeader
        width: parent.width
        height: Math.max(30, titleBlock.implicitHeight)
        Column {
            id: titleBlock
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30 - 12
            spacing: 4
            Text {
                objectName: "botPickerTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: Lang.translate("Botga qarshi o'yin")
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: DS.Font.title
                color: DS.Palette.textPrimary
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: Lang.translate("Kompyuter raqib, darajasini o'zingiz tanlang")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: DS.Font.body
                color: DS.Palette.textSecondary
            }
        }
        DS.PressScaleButton {
            objectName: "closeBotPicker"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            Accessible.name: Lang.translate("Yopish")
            background: Rectangle { radius: width / 2; color: DS.Palette.surfaceSecondary }
            contentItem: Item {
                DS.Icon { anchors.centerIn: parent; name: "xmark"; size: 13; color: DS.Palette.textPrimary }
            }
            onClicked: root.cancelled()
        }
    }

    // Wider than the picker by the keyboard ring's reach, so its clip cuts no ring.
    Flickable {
        id: choicesScroll
        readonly property real ringRoom: 6
        objectName: "botChoices"
        x: -ringRoom
        y: root.showsHeader ? header.height + root.spacing : 0
        width: parent.width + 2 * ringRoom
        height: Math.max(0, root.height - root.fixedHeight)
        contentWidth: width
        contentHeight: choices.implicitHeight + 2 * ringRoom
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        ScrollBar.vertical: DS.ScrollBar {}
        Column {
            id: choices
            x: choicesScroll.ringRoom
            y: choicesScroll.ringRoom
            width: parent.width - 2 * choicesScroll.ringRoom
            spacing: root.spacing

            Grid {
                id: grid
                width: parent.width
                // One column where two would leave a level's words too little room.
                columns: width >= 440 ? 2 : 1
                spacing: 12
                Repeater {
                    model: root.picker.levels
                    DS.PressScaleButton {
                        id: level
                        required property var modelData
                        readonly property bool selected: modelData.id === root.picker.levelId
                        objectName: "level-" + modelData.id
                        // Read as name, rating and blurb, and whether it is the one chosen.
                        Accessible.name: modelData.name + " (" + modelData.elo + ")"
                        Accessible.description: modelData.blurb
                        choiceTaken: selected
                        width: (grid.width - (grid.columns - 1) * grid.spacing) / grid.columns
                        height: Math.max(40, texts.implicitHeight) + 20
                        background: Rectangle {
                            radius: 14
                            color: DS.Palette.surface
                            border.width: level.selected ? 2 : 1
                            border.color: level.selected ? DS.Palette.accent : DS.Palette.hairline
                        }
                        contentItem: Item {
                            Rectangle {
                                id: eloTile
                                objectName: "eloTile"
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                width: 52
                                height: 40
                                radius: DS.Radius.small
                                color: level.selected ? DS.Palette.accent : DS.Palette.surfaceSecondary
                                Text {
                                    anchors.centerIn: parent
                                    text: level.modelData.elo
                                    font: DS.Font.make(true, Font.Bold, 13)
                                    color: level.selected ? DS.Palette.forest : DS.Palette.textPrimary
                                }
                            }
                            Column {
                                id: texts
                                x: eloTile.x + eloTile.width + 12
                                anchors.verticalCenter: parent.verticalCenter
                                width: level.width - x - 10
                                spacing: 2
                                Text {
                                    width: parent.width
                                    wrapMode: Text.WordWrap
                                    text: level.modelData.name
                                    textFormat: Text.PlainText
                                    font: DS.Font.bodyEmphasis
                                    color: DS.Palette.textPrimary
                                }
                                Text {
                                    width: parent.width
                                    wrapMode: Text.WordWrap
                                    text: level.modelData.blurb
                                    textFormat: Text.PlainText
                                    font: DS.Font.caption
                                    color: DS.Palette.textSecondary
                                }
                            }
                        }
                        onClicked: root.picker.levelId = modelData.id
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Lang.translate("Siz qaysi rang bilan o'ynaysiz?")
                    font: DS.Font.make(false, Font.DemiBold, DS.Font.caption.pixelSize)
                    color: DS.Palette.textSecondary
                }
                DS.SegmentedPicker {
                    objectName: "colorPicker"
                    width: parent.width
                    options: [{ value: "0", text: Lang.translate("Oq") }, { value: "1", text: Lang.translate("Tasodifiy") },
                              { value: "2", text: Lang.translate("Qora") }]
                    value: String(root.picker.colorChoice)
                    onPicked: value => root.picker.colorChoice = Number(value)
                }
            }

            Column {
                width: parent.width
                spacing: 8
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: Lang.translate("Vaqt nazorati")
                    font: DS.Font.make(false, Font.DemiBold, DS.Font.caption.pixelSize)
                    color: DS.Palette.textSecondary
                }
                Grid {
                    id: times
                    objectName: "timePicker"
                    width: parent.width
                    columns: 3
                    spacing: 8
                    Repeater {
                        model: root.picker.timeOptions
                        DS.PressScaleButton {
                            id: chip
                            required property var modelData
                            readonly property bool selected: modelData.key === root.picker.timeKey
                            objectName: "time-" + modelData.key
                            Accessible.name: modelData.label
                            choiceTaken: selected
                            width: (times.width - 2 * times.spacing) / 3
                            height: label.implicitHeight + 20
                            background: Rectangle {
                                radius: DS.Radius.small
                                color: chip.selected ? DS.Palette.accent : DS.Palette.surface
                                border.width: 1
                                border.color: DS.Palette.hairline
                            }
                            contentItem: Text {
                                id: label
                                text: chip.modelData.label
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                font: DS.Font.bodyEmphasis
                                color: chip.selected ? DS.Palette.forest : DS.Palette.textPrimary
                            }
                            onClicked: root.picker.timeKey = modelData.key
                        }
                    }
                }
            }
        }
    }

    DS.PrimaryButton {
        id: startButton
        objectName: "startBot"
        anchors.bottom: parent.bottom
        width: parent.width
        large: true
        iconName: "play.fill"
        text: root.picker.startTitle
        onClicked: root.started(root.picker.start())
    }
}
