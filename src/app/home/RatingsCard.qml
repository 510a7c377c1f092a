import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// "Reyting (Elo)": the online rating of each time category and the puzzle rating; while signed out
// it invites the player to register.
DS.Card {
    id: root

    // {name, value, noAccount, category} per category, bullet first.
    property var tiles: []
    readonly property bool signedIn: tiles.length > 0 && !tiles[0].noAccount
    signal register()

    objectName: "ratingsCard"
    implicitHeight: column.implicitHeight + 2 * padding

    function symbol(category) {
        return { bullet: "bolt.fill", blitz: "flame.fill", rapid: "clock.fill", classical: "hourglass" }[category]
    }
    function tint(category) {
        return { bullet: DS.Palette.gold, blitz: DS.Palette.orange, rapid: DS.Palette.accent,
                 classical: DS.LeagueStyle.violet }[category]
    }

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 14
        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Reyting (Elo)")
            subtitle: root.signedIn ? "" : Lang.translate("Onlayn reyting uchun ro'yxatdan o'ting")
        }
        Grid {
            id: grid
            width: parent.width
            columns: 2
            columnSpacing: 10
            rowSpacing: 10
            Repeater {
                model: root.tiles
                Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "rating-" + modelData.category
                    width: (grid.width - grid.columnSpacing) / 2
                    height: tileColumn.implicitHeight + 24
                    radius: DS.Radius.medium
                    color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g, DS.Palette.surfaceSecondary.b, 0.6)
                    Column {
                        id: tileColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 6
                        Row {
                            spacing: 6
                            Rectangle {
                                width: 24
                                height: 24
                                radius: 7
                                readonly property color tint: root.tint(tile.modelData.category)
                                color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
                                DS.Icon { anchors.centerIn: parent; name: root.symbol(tile.modelData.category); size: 12; color: parent.tint }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: tile.modelData.name
                                font: DS.Font.make(false, 600, 12)
                                color: DS.Palette.textSecondary
                            }
                        }
                        Text {
                            objectName: "ratingValue-" + tile.modelData.category
                            width: parent.width
                            text: tile.modelData.value
                            textFormat: Text.PlainText
                            font: DS.Font.make(true, 700, 21)
                            color: DS.Palette.textPrimary
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 15
                        }
                        Text {
                            visible: tile.modelData.noAccount
                            text: Lang.translate("hisob yo'q")
                            font: DS.Font.make(false, 500, 11)
                            color: DS.Palette.textSecondary
                        }
                    }
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 26 + 24
            radius: DS.Radius.medium
            color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g, DS.Palette.surfaceSecondary.b, 0.6)
            Rectangle {
                id: puzzleIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                radius: 8
                color: Qt.rgba(DS.Palette.cyan.r, DS.Palette.cyan.g, DS.Palette.cyan.b, 0.14)
                DS.Icon { anchors.centerIn: parent; name: "puzzlepiece.fill"; size: 13; color: DS.Palette.cyan }
            }
            Text {
                anchors.left: puzzleIcon.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: Lang.translate("Masalalar")
                font: DS.Font.bodyEmphasis
                color: DS.Palette.textPrimary
            }
            Text {
                objectName: "ratingPuzzles"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: ProgressStore.puzzleRatingText
                textFormat: Text.PlainText
                font: DS.Font.make(true, 700, 17)
                color: DS.Palette.textPrimary
            }
        }
        DS.SecondaryButton {
            objectName: "ratingsRegister"
            visible: !root.signedIn
            width: parent.width
            iconName: "person.crop.circle.badge.plus"
            text: Lang.translate("Ro'yxatdan o'tish")
            onClicked: root.register()
        }
    }
}
