import QtQuick
import Tolvera.App
import Tolvera.Common
import Tolvera.Design as DS

// One standing: rank (a medal for the first three), avatar, name, flag, tier, and progress or crowns.
Item {
    id: root

    // A row map of LeagueScreenModel.leaderboard.
    required property var entry

    objectName: "leaderRow-" + entry.rank
    implicitHeight: 36 + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: entry.rank + ". " + entry.name + ", " + DS.LeagueStyle.title(entry.tier) + ", " + entry.standing

    Rectangle {
        anchors.fill: parent
        visible: root.entry.isMe
        radius: DS.Radius.medium
        color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.12)
        border.width: 1
        border.color: Qt.rgba(DS.Palette.accent.r, DS.Palette.accent.g, DS.Palette.accent.b, 0.45)
    }
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 20
        spacing: 12

        Item {
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.fill: parent
                visible: DS.LeagueStyle.hasMedal(root.entry.rank)
                radius: 13
                color: DS.LeagueStyle.medalColor(root.entry.rank)
            }
            Text {
                anchors.centerIn: parent
                text: String(root.entry.rank)
                font: DS.LeagueStyle.hasMedal(root.entry.rank) ? DS.Font.make(true, 800, 13) : DS.Font.bodyEmphasis
                color: DS.LeagueStyle.hasMedal(root.entry.rank) ? DS.LeagueStyle.medalInk : DS.Palette.textSecondary
            }
        }
        DS.Avatar {
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            player: root.entry.player
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 26 - 36 - standing.width - 3 * row.spacing - 6
            spacing: 3
            Row {
                width: parent.width
                spacing: 5
                Text {
                    id: name
                    width: Math.min(implicitWidth, parent.width - flag.implicitWidth - (you.visible ? you.implicitWidth + 10 : 5))
                    text: root.entry.name
                    textFormat: Text.PlainText
                    font: DS.Font.bodyEmphasis
                    color: DS.Palette.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text { id: flag; text: root.entry.flag; textFormat: Text.PlainText; font: DS.Font.body }
                Text {
                    id: you
                    visible: root.entry.isMe
                    anchors.verticalCenter: name.verticalCenter
                    text: Lang.translate("siz")
                    font: DS.Font.caption
                    color: DS.Palette.textSecondary
                }
            }
            Row {
                spacing: 5
                DS.LeagueBadge { anchors.verticalCenter: parent.verticalCenter; tier: root.entry.tier; size: 16 }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: DS.LeagueStyle.title(root.entry.tier)
                    font: DS.Font.make(false, 600, 12)
                    color: DS.LeagueStyle.color(root.entry.tier)
                }
            }
        }
        Row {
            id: standing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            DS.Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.entry.crowns >= 1
                name: "crown.fill"
                size: 14
                color: DS.Palette.gold
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.entry.standing
                font: DS.Font.bodyEmphasis
                color: root.entry.crowns >= 1 ? DS.Palette.gold : DS.Palette.textPrimary
            }
        }
    }
}
