import QtQuick
import QtQuick.Shapes
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The distinct opponents beaten in the current tier: ten slots, filled from the left.
DS.Card {
    id: root

    required property LeagueScreenModel model

    objectName: "beatenCard"
    implicitHeight: column.implicitHeight + 2 * padding

    Column {
        id: column
        width: root.width - 2 * root.padding
        spacing: 14

        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Yengilgan raqiblar")
            subtitle: root.model.beatenSubtitle
        }
        Grid {
            id: grid
            width: parent.width
            columns: 5
            columnSpacing: 8
            rowSpacing: 14
            readonly property real cell: (width - 4 * columnSpacing) / 5
            Repeater {
                model: 10
                Item {
                    id: slot
                    required property int index
                    readonly property var opponent: index < root.model.beaten.length ? root.model.beaten[index] : null
                    objectName: opponent ? "beaten-" + index : "emptySlot-" + index
                    width: grid.cell
                    height: 46 + 5 + 16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: opponent ? opponent.name : ""
                    Accessible.ignored: !opponent

                    DS.Avatar {
                        visible: slot.opponent !== null
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 46
                        player: slot.opponent ? slot.opponent.player : ({})
                        Text {
                            x: parent.width - width / 2 + 3 - 6
                            y: parent.height - height / 2 + 3 - 6
                            text: slot.opponent ? slot.opponent.flag : ""
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                        }
                    }
                    Shape {
                        visible: slot.opponent === null
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 46
                        height: 46
                        layer.enabled: true
                        layer.samples: 4
                        ShapePath {
                            strokeWidth: 1.5
                            strokeColor: Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.45)
                            fillColor: "transparent"
                            strokeStyle: ShapePath.DashLine
                            dashPattern: [4 / 1.5, 4 / 1.5]
                            // A 44.5-point square with corners of 13.8 inside the 1.5-point line.
                            PathSvg { path: "M 14.55 0.75 L 31.45 0.75 A 13.8 13.8 0 0 1 45.25 14.55 L 45.25 31.45 A 13.8 13.8 0 0 1 31.45 45.25 L 14.55 45.25 A 13.8 13.8 0 0 1 0.75 31.45 L 0.75 14.55 A 13.8 13.8 0 0 1 14.55 0.75 Z" }
                        }
                        Text {
                            anchors.centerIn: parent
                            text: String(slot.index + 1)
                            font: DS.Font.make(false, 700, 12)
                            color: Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g, DS.Palette.textSecondary.b, 0.6)
                        }
                    }
                    Text {
                        y: 46 + 5
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: slot.opponent ? slot.opponent.firstWord : " "
                        textFormat: Text.PlainText
                        font: DS.Font.make(false, 500, 11)
                        color: DS.Palette.textSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
}
