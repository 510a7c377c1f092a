import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// "Statistika": the results ring with its legend, four figures and the games of the last seven days.
DS.Card {
    id: root

    readonly property PlayerStatsModel stats: PlayerStatsModel {}

    objectName: "playerStatsCard"
    implicitHeight: column.implicitHeight + 2 * padding

    component StatTile: Rectangle {
        id: tile
        property string label
        property string value
        property string symbol
        property color tint
        height: tileColumn.implicitHeight + 24
        radius: DS.Radius.medium
        color: Qt.rgba(DS.Palette.surfaceSecondary.r, DS.Palette.surfaceSecondary.g, DS.Palette.surfaceSecondary.b, 0.6)
        Column {
            id: tileColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 6
            Rectangle {
                width: 26
                height: 26
                radius: 8
                color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.14)
                DS.Icon { anchors.centerIn: parent; name: tile.symbol; size: 13; color: tile.tint }
            }
            Text {
                width: parent.width
                text: tile.value
                textFormat: Text.PlainText
                font: DS.Font.make(true, 700, 19)
                color: DS.Palette.textPrimary
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 13
            }
            Text {
                width: parent.width
                text: tile.label
                font: DS.Font.caption
                color: DS.Palette.textSecondary
                elide: Text.ElideRight
            }
        }
    }
    component LegendRow: Row {
        id: legend
        property string label
        property int count
        property color swatch
        spacing: 8
        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 10; height: 10; radius: 3; color: legend.swatch }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 110
            text: legend.label
            font: DS.Font.caption
            color: DS.Palette.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: String(legend.count)
            font: DS.Font.bodyEmphasis
            color: DS.Palette.textPrimary
        }
    }

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 16
        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Statistika")
            subtitle: Lang.translate("Barcha o'yinlaringiz bo'yicha")
        }
        Row {
            spacing: 18
            ResultRing {
                width: 104
                height: 104
                wins: root.stats.wins
                draws: root.stats.draws
                losses: root.stats.losses
                scoreText: root.stats.scoreText
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                LegendRow { objectName: "legendWins"; label: Lang.translate("G'alaba"); count: root.stats.wins; swatch: DS.Palette.success }
                LegendRow { objectName: "legendDraws"; label: Lang.translate("Durang"); count: root.stats.draws; swatch: DS.Palette.neutral }
                LegendRow { objectName: "legendLosses"; label: Lang.translate("Mag'lubiyat"); count: root.stats.losses; swatch: DS.Palette.danger }
            }
        }
        Grid {
            id: tiles
            width: parent.width
            columns: 2
            columnSpacing: 10
            rowSpacing: 10
            readonly property real cell: (width - columnSpacing) / 2
            StatTile {
                objectName: "statGames"
                width: tiles.cell
                label: Lang.translate("O'yinlar")
                value: String(root.stats.total)
                symbol: "square.grid.3x3.fill"
                tint: DS.Palette.accent
            }
            StatTile {
                objectName: "statStreaks"
                width: tiles.cell
                label: Lang.translate("G'alaba seriyasi")
                value: root.stats.streakText
                symbol: "bolt.fill"
                tint: DS.Palette.gold
            }
            StatTile {
                width: tiles.cell
                label: Lang.translate("Masala reytingi")
                value: root.stats.puzzleRatingText
                symbol: "puzzlepiece.fill"
                tint: DS.LeagueStyle.violet
            }
            StatTile {
                width: tiles.cell
                label: Lang.translate("Yechilgan masala")
                value: String(root.stats.solvedPuzzles)
                symbol: "checkmark.seal.fill"
                tint: DS.Palette.cyan
            }
        }
        Column {
            width: parent.width
            spacing: 8
            Text {
                text: Lang.translate("SO'NGGI 7 KUN")
                font: DS.Font.tracked(DS.Font.badge, 1.1)
                color: DS.Palette.textSecondary
            }
            Row {
                id: week
                width: parent.width
                height: 78
                spacing: 8
                Repeater {
                    model: root.stats.days
                    Column {
                        id: day
                        required property var modelData
                        required property int index
                        objectName: "weekBar-" + index
                        width: (week.width - 6 * week.spacing) / 7
                        anchors.bottom: parent.bottom
                        spacing: 5
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: day.modelData.count >= 1 ? String(day.modelData.count) : " "
                            font: DS.Font.make(false, 700, 10)
                            color: DS.Palette.textSecondary
                        }
                        Rectangle {
                            objectName: "bar"
                            width: parent.width
                            height: Math.max(day.modelData.count * 46 / root.stats.busiestDay, 6)
                            radius: 4
                            color: day.modelData.count === 0 ? DS.Palette.surfaceSecondary : DS.Palette.accent
                            gradient: day.modelData.count === 0 ? null : barGradient
                            Gradient {
                                id: barGradient
                                GradientStop { position: 0; color: Qt.lighter(DS.Palette.accent, 1.15) }
                                GradientStop { position: 1; color: DS.Palette.accent }
                            }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: day.modelData.label
                            font: DS.Font.make(false, day.modelData.today ? 700 : 500, 10.5)
                            color: day.modelData.today ? DS.Palette.textPrimary : DS.Palette.textSecondary
                        }
                    }
                }
            }
        }
    }
}
