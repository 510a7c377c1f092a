import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The time controls of a game invitation as chips by category; a pick is reported at once and
// the host closes the sheet.
Column {
    id: root

    property string friendName
    signal picked(var baseMs, var incrementMs)
    signal dismiss()

    objectName: "inviteTimeSheet"
    spacing: 16

    InviteTimeSheetController {
        id: sheet
        friendName: root.friendName
        onPicked: (baseMs, incrementMs) => root.picked(baseMs, incrementMs)
    }

    Item {
        width: root.width
        height: Math.max(header.implicitHeight, close.height)
        Column {
            id: header
            anchors.left: parent.left
            anchors.right: close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: { Lang.revision; return sheet.title }
                textFormat: Text.PlainText
                font: DS.Font.headline
                color: DS.Palette.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: { Lang.revision; return sheet.subtitle }
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                wrapMode: Text.Wrap
            }
        }
        DS.IconButton {
            id: close
            objectName: "inviteSheetClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            iconName: "xmark"
            Accessible.name: Lang.translate("Yopish")
            onClicked: root.dismiss()
        }
    }
    Repeater {
        model: { Lang.revision; return sheet.sections }
        delegate: Column {
            id: section
            required property var modelData
            width: root.width
            spacing: 8
            Text {
                text: { Lang.revision; return section.modelData.title }
                font: DS.Font.tracked(DS.Font.badge, 1)
                color: DS.Palette.textSecondary
            }
            Grid {
                id: grid
                columns: 4
                columnSpacing: 8
                rowSpacing: 8
                readonly property real cell: (section.width - 3 * columnSpacing) / 4
                Repeater {
                    model: section.modelData.chips
                    delegate: DS.PressScaleButton {
                        required property var modelData
                        objectName: "chip-" + modelData.label
                        width: grid.cell
                        height: chipText.implicitHeight + 24
                        contentItem: Text {
                            id: chipText
                            text: modelData.label
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: DS.Font.make(false, 600, 14)
                            color: DS.Palette.textPrimary
                        }
                        background: Rectangle {
                            radius: DS.Radius.small
                            color: DS.Palette.surface
                            border.width: 1
                            border.color: DS.Palette.hairline
                        }
                        onClicked: sheet.pick(modelData.minutes, modelData.increment)
                    }
                }
            }
        }
    }
}
