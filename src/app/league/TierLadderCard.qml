import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// The six tiers from king down to pawn: passed, current or locked; a locked tier opens its sheet.
DS.Card {
    id: root

    required property LeagueScreenModel model
    signal openTier(int tier)

    objectName: "ladderCard"
    implicitHeight: column.implicitHeight + 2 * padding

    // The row of a tier, for the page's scroll to the current tier.
    function rowOf(tier) {
        for (let i = 0; i < rows.count; ++i)
            if (rows.itemAt(i).modelData.tier === tier)
                return rows.itemAt(i)
        return null
    }

    Column {
        id: column
        width: root.width - 2 * root.padding

        DS.CardHeader {
            width: parent.width
            title: Lang.translate("Yo'l")
            subtitle: Lang.translate("Piyodadan Shohgacha")
        }
        Item { width: 1; height: 12 }
        Repeater {
            id: rows
            model: root.model.ladder
            Column {
                id: entry
                required property var modelData
                readonly property bool current: modelData.state === "current"
                readonly property bool locked: modelData.state === "locked"
                readonly property color tint: DS.LeagueStyle.color(modelData.tier)
                width: column.width

                DS.PressScaleButton {
                    objectName: "ladder-" + entry.modelData.tier
                    width: parent.width
                    height: 64
                    enabled: entry.modelData.tappable
                    opacity: 1
                    Accessible.name: DS.LeagueStyle.title(entry.modelData.tier) + ", " + entry.modelData.caption
                    contentItem: Item {
                        Item {
                            id: medal
                            width: 56
                            height: parent.height
                            DS.Shadow {
                                visible: entry.current
                                anchors.fill: medallion
                                cornerRadius: width / 2
                                blur: 12
                                color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.55)
                            }
                            DS.LeagueMedallion {
                                id: medallion
                                anchors.centerIn: parent
                                tier: entry.modelData.tier
                                size: entry.current ? 56 : 46
                                locked: entry.locked
                            }
                        }
                        Column {
                            anchors.left: medal.right
                            anchors.leftMargin: 14
                            anchors.right: mark.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: DS.LeagueStyle.title(entry.modelData.tier)
                                font: entry.current ? DS.Font.headline : DS.Font.bodyEmphasis
                                color: entry.locked ? DS.Palette.textSecondary : DS.Palette.textPrimary
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "ladderCaption-" + entry.modelData.tier
                                width: parent.width
                                text: entry.modelData.caption
                                font: DS.Font.caption
                                color: entry.current ? entry.tint : DS.Palette.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                        DS.Icon {
                            id: mark
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !entry.current
                            name: entry.locked ? "lock.fill" : "checkmark.circle.fill"
                            size: entry.locked ? 13 : 18
                            color: entry.locked ? Qt.rgba(DS.Palette.textSecondary.r, DS.Palette.textSecondary.g,
                                                          DS.Palette.textSecondary.b, 0.7)
                                                : DS.Palette.success
                        }
                    }
                    onClicked: if (entry.locked) root.openTier(entry.modelData.tier)
                }
                Rectangle {
                    visible: entry.modelData.hasConnector
                    x: 26
                    width: 4
                    height: 18
                    radius: 2
                    color: entry.modelData.connectorColoured ? Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.7)
                                                             : DS.Palette.surfaceSecondary
                }
            }
        }
    }
}
